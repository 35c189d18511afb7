#pragma once
#include <QtGlobal>
#include <array>

namespace fenlor {

// Warranty expiry month and year of each sensor slot (0 O2, 1 LEL, 2 TOX1,
// 3 TOX2, 4 TOX3), recorded when a family decodes its sensors' dates; the
// configuration dialog shows them and never changes them.
inline std::array<qint16, 5> SensorWarrantyExpMonth{};
inline std::array<qint16, 5> SensorWarrantyExpYear{};

// True when no empty user (location) slot is left; the dialog's "Define New
// User" ("Define New Location") button is usable only while false.
inline bool UserListFull = false;
inline bool LocationListFull = false;

}  // namespace fenlor
