#pragma once

// The map page's own markup, style and script, kept apart from the code that fills it in.
namespace MapPageAssets {

const char* styleSheet();
const char* body();
const char* script();

} // namespace MapPageAssets
