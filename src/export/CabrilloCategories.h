#pragma once

#include <QString>
#include <QStringList>

// The values of the CATEGORY-* header tags that the contest robots take today (the lists of
// the Cabrillo 3 header, 2022 and later: 122G and 134G for the old 119G and 142G, no OVER-50).
namespace CabrilloCategories {

const QStringList& assisted();
const QStringList& band();
const QStringList& mode();
const QStringList& operators();
const QStringList& power();
const QStringList& station();
const QStringList& time();
const QStringList& transmitter();
const QStringList& overlay();

// The values of a tag ("CATEGORY-BAND"); empty for a tag that is no category.
const QStringList& values(const QString& tag);

} // namespace CabrilloCategories
