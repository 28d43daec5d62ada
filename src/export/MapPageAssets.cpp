/*
 * Holds the fixed parts of the map page as three string literals, which MapPage::html() sets
 * around the Leaflet library and the log's JSON. The style sheet lays out the page, the body
 * provides its elements, and the script fills them from the JSON element with the id scriblog-log.
 * The three depend on one another through ids and class names, so a name changed in one must
 * change in the others. The script runs once as the page loads: it works out the positions,
 * creates the map, draws grid, station and QSOs, and ends with the summary, the legend and the
 * squares.
 */
#include "MapPageAssets.h"

namespace MapPageAssets {

// The literal has static storage, so the caller does not free it and the pointer stays valid. The
// text goes into a style element as it stands and therefore must not contain a closing style tag,
// not even in a CSS comment.
const char* styleSheet()
{
    // The heights of html, body and #page form a chain: each 100% needs a parent with a known
    // height, and without it the map would be only as tall as the side column's content. #map
    // takes the width that the side column leaves, and that column scrolls by itself when the list
    // of unplaced QSOs is long. Grid labels let the pointer through, so that whatever lies under
    // them still reacts to clicks. The legend's spans are the round colour dots; they have no
    // colour here because the script sets one for each mode.
    return R"CSS(html, body { height: 100%; margin: 0; font: 14px/1.4 sans-serif; color: #222; }
#page { display: flex; height: 100%; }
#map { flex: 1; background: #e6edf2; }
#side { width: 18em; overflow: auto; padding: 0 1em; border-left: 1px solid #bbb; background: #fafafa; }
#side h1 { font-size: 1.2em; }
#side h2 { font-size: 1em; margin-top: 1.5em; }
#unplaced li { margin: 0.2em 0; }
.grid-label { color: #345; font-weight: bold; text-align: center; white-space: nowrap; pointer-events: none; }
.field-label { font-size: 14px; opacity: 0.7; }
.square-label { font-size: 11px; opacity: 0.8; }
.legend { background: #fff; padding: 0.4em 0.6em; border-radius: 4px; box-shadow: 0 0 4px rgba(0,0,0,0.3); }
.legend span { display: inline-block; width: 0.8em; height: 0.8em; margin-right: 0.4em; border-radius: 50%; }
.qso-popup b { font-size: 1.1em; })CSS";
}

// This markup must stand in the page before the scripts, because the map script looks up its
// elements by id as soon as it runs. Behind them, the lookups would return null and the script
// would stop at the first one it uses.
const char* body()
{
    // The script looks up map, heading, summary and unplaced, while page and side serve the style
    // sheet alone. The heading text stays when the station has no call. The list must start empty:
    // the script adds "none" only if it finds no child elements there at the end, so an item
    // placed here would suppress that line. The list's own counter numbers just the unplaced QSOs,
    // which is why each entry also carries its record number: record 7 may be item 1 with the text
    // "#7".
    return R"HTML(<div id="page">
<div id="map"></div>
<aside id="side">
<h1 id="heading">Scriblog map</h1>
<p id="summary"></p>
<h2>QSOs without a usable locator</h2>
<ol id="unplaced"></ol>
</aside>
</div>)HTML";
}

// Everything the log holds reaches the page through textContent or Leaflet's coordinates,
// never through innerHTML.
const char* script()
{
    // The palette and mode variables must be assigned before colourOf() runs, and the legend must
    // follow the QSO loop, which fills modeOrder; greatCircle() can be called above its definition
    // because function declarations are hoisted. A QSO's marker sits on the last point of its
    // line: from longitude 179 to -179 the path ends at -179 + 360 = 181, and so does the marker.
    // For a station in JO62 the square starts at 9 * 20 + 6 * 2 - 180 = 12 east and 14 * 10 + 2 -
    // 90 = 52 north. The closing drawSquares() call draws the first view, before any move or zoom.
    return R"JS((function () {
'use strict';
var data = JSON.parse(document.getElementById('scriblog-log').textContent);
var station = data.station;
var qsos = data.qsos;

function text(tag, content, className) {
    var el = document.createElement(tag);
    el.textContent = content;
    if (className) el.className = className;
    return el;
}

if (station.call) {
    document.title = 'Scriblog map - ' + station.call;
    document.getElementById('heading').textContent = station.call + ' ' + station.locator;
}

// Where everything goes, worked out first: the map needs its view before any layer is added.
var placedQsos = [];
var bounds = [];
if (station.usable) bounds.push([station.lat, station.lon]);
qsos.forEach(function (q) {
    if (!q.usable) return;
    var path = station.usable ? greatCircle([station.lat, station.lon], [q.lat, q.lon]) : null;
    var where = path ? path[path.length - 1] : [q.lat, q.lon];
    placedQsos.push({ qso: q, path: path, where: where });
    bounds.push(where);
});

var map = L.map('map', { minZoom: 1, worldCopyJump: false });
if (bounds.length > 1) map.fitBounds(bounds, { padding: [30, 30], maxZoom: 8 });
else if (bounds.length === 1) map.setView(bounds[0], 6);
else map.setView([30, 0], 1);
L.tileLayer('https://tile.openstreetmap.org/{z}/{x}/{y}.png', {
    maxZoom: 18,
    attribution: '&copy; OpenStreetMap contributors'
}).addTo(map);

// The Maidenhead grid: fields of 20 by 10 degrees always, squares of 2 by 1 degrees (and their
// names) when zoomed in far enough to read them.
var gridStyle = { color: '#456', weight: 1, opacity: 0.6, interactive: false, className: 'grid-line' };
var fieldLines = L.layerGroup().addTo(map);
for (var lon = -180; lon <= 180; lon += 20)
    L.polyline([[-90, lon], [90, lon]], gridStyle).addTo(fieldLines);
for (var lat = -90; lat <= 90; lat += 10)
    L.polyline([[lat, -180], [lat, 180]], gridStyle).addTo(fieldLines);
var fieldLabels = L.layerGroup().addTo(map);
for (var fx = 0; fx < 18; fx++) {
    for (var fy = 0; fy < 18; fy++) {
        var name = String.fromCharCode(65 + fx) + String.fromCharCode(65 + fy);
        L.marker([fy * 10 - 90 + 5, fx * 20 - 180 + 10], {
            interactive: false,
            icon: L.divIcon({ className: 'grid-label field-label', html: name, iconSize: [30, 16] })
        }).addTo(fieldLabels);
    }
}
var squares = L.layerGroup().addTo(map);
function squareName(lat, lon) {
    var x = lon + 180, y = lat + 90;
    return String.fromCharCode(65 + Math.floor(x / 20)) + String.fromCharCode(65 + Math.floor(y / 10))
        + Math.floor((x % 20) / 2) + Math.floor(y % 10);
}
function drawSquares() {
    squares.clearLayers();
    var zoom = map.getZoom();
    if (zoom < 3) return;
    var b = map.getBounds().pad(0.5);
    var west = Math.max(-180, Math.floor(b.getWest() / 2) * 2), east = Math.min(180, Math.ceil(b.getEast() / 2) * 2);
    var south = Math.max(-90, Math.floor(b.getSouth())), north = Math.min(90, Math.ceil(b.getNorth()));
    var thin = { color: '#678', weight: 0.5, opacity: 0.6, interactive: false, className: 'grid-line' };
    for (var x = west; x <= east; x += 2) L.polyline([[south, x], [north, x]], thin).addTo(squares);
    for (var y = south; y <= north; y += 1) L.polyline([[y, west], [y, east]], thin).addTo(squares);
    if (zoom < 5) return;
    for (var sx = west; sx < east; sx += 2) {
        for (var sy = south; sy < north; sy += 1) {
            L.marker([sy + 0.5, sx + 1], {
                interactive: false,
                icon: L.divIcon({ className: 'grid-label square-label', html: squareName(sy, sx), iconSize: [40, 14] })
            }).addTo(squares);
        }
    }
}
map.on('zoomend moveend', drawSquares);

// One colour per mode, in the order the modes first appear in the log.
var palette = ['#d62728', '#1f77b4', '#2ca02c', '#ff7f0e', '#9467bd', '#8c564b', '#e377c2', '#17becf', '#bcbd22', '#7f7f7f'];
var modeColours = {};
var modeOrder = [];
function colourOf(mode) {
    if (!Object.prototype.hasOwnProperty.call(modeColours, mode)) {
        modeColours[mode] = palette[modeOrder.length % palette.length];
        modeOrder.push(mode);
    }
    return modeColours[mode];
}

// Points along the great circle, with longitudes kept continuous across the date line.
function greatCircle(a, b) {
    var rad = Math.PI / 180;
    var lat1 = a[0] * rad, lon1 = a[1] * rad, lat2 = b[0] * rad, lon2 = b[1] * rad;
    var p1 = [Math.cos(lat1) * Math.cos(lon1), Math.cos(lat1) * Math.sin(lon1), Math.sin(lat1)];
    var p2 = [Math.cos(lat2) * Math.cos(lon2), Math.cos(lat2) * Math.sin(lon2), Math.sin(lat2)];
    var dot = Math.max(-1, Math.min(1, p1[0] * p2[0] + p1[1] * p2[1] + p1[2] * p2[2]));
    var omega = Math.acos(dot);
    var points = [];
    var steps = 64;
    for (var i = 0; i <= steps; i++) {
        var t = i / steps, p;
        if (omega < 1e-9) {
            p = p1;
        } else {
            var s1 = Math.sin((1 - t) * omega) / Math.sin(omega), s2 = Math.sin(t * omega) / Math.sin(omega);
            p = [s1 * p1[0] + s2 * p2[0], s1 * p1[1] + s2 * p2[1], s1 * p1[2] + s2 * p2[2]];
        }
        var plat = Math.atan2(p[2], Math.sqrt(p[0] * p[0] + p[1] * p[1])) / rad;
        var plon = Math.atan2(p[1], p[0]) / rad;
        if (points.length) {
            var prev = points[points.length - 1][1];
            while (plon - prev > 180) plon -= 360;
            while (plon - prev < -180) plon += 360;
        }
        points.push([plat, plon]);
    }
    return points;
}

if (station.usable) {
    var loc = station.locator.toUpperCase();
    var west0 = (loc.charCodeAt(0) - 65) * 20 + (loc.charCodeAt(2) - 48) * 2 - 180;
    var south0 = (loc.charCodeAt(1) - 65) * 10 + (loc.charCodeAt(3) - 48) - 90;
    L.rectangle([[south0, west0], [south0 + 1, west0 + 2]], {
        color: '#000', weight: 2, fillOpacity: 0.15, className: 'station-square'
    }).addTo(map);
    var stationPopup = document.createElement('div');
    stationPopup.appendChild(text('b', station.call));
    stationPopup.appendChild(document.createElement('br'));
    stationPopup.appendChild(document.createTextNode(station.locator));
    L.circleMarker([station.lat, station.lon], {
        radius: 8, color: '#000', fillColor: '#fff', fillOpacity: 1, weight: 3, className: 'station-marker'
    }).bindPopup(stationPopup).addTo(map);
}

var unplaced = document.getElementById('unplaced');
qsos.forEach(function (q) {
    if (!q.usable)
        unplaced.appendChild(text('li', '#' + q.n + ' ' + q.call + (q.locator ? ' (' + q.locator + ')' : '') + (q.mode ? ' ' + q.mode : '')));
});
placedQsos.forEach(function (p) {
    var q = p.qso;
    var colour = colourOf(q.mode);
    if (p.path)
        L.polyline(p.path, { color: colour, weight: 1.5, opacity: 0.7, interactive: false, className: 'qso-line' }).addTo(map);
    var popup = document.createElement('div');
    popup.className = 'qso-popup';
    popup.appendChild(text('b', q.call));
    popup.appendChild(document.createElement('br'));
    popup.appendChild(document.createTextNode(q.locator.toUpperCase() + '  ' + q.mode));
    if (typeof q.km === 'number') {
        popup.appendChild(document.createElement('br'));
        popup.appendChild(document.createTextNode(q.km.toFixed(1) + ' km'));
    }
    L.circleMarker(p.where, { radius: 6, color: colour, fillColor: colour, fillOpacity: 0.8, weight: 1, className: 'qso-marker' })
        .bindPopup(popup).addTo(map);
});

document.getElementById('summary').textContent = qsos.length + ' QSOs, ' + placedQsos.length + ' on the map';
if (!unplaced.children.length) unplaced.appendChild(text('li', 'none'));

if (modeOrder.length) {
    var legend = L.control({ position: 'bottomright' });
    legend.onAdd = function () {
        var box = document.createElement('div');
        box.className = 'legend';
        modeOrder.forEach(function (mode) {
            var row = document.createElement('div');
            var dot = document.createElement('span');
            dot.style.background = modeColours[mode];
            row.appendChild(dot);
            row.appendChild(document.createTextNode(mode || '(no mode)'));
            box.appendChild(row);
        });
        return box;
    };
    legend.addTo(map);
}

drawSquares();
})();)JS";
}

} // namespace MapPageAssets
