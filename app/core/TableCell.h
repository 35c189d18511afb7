#pragma once
#include <QString>
#include <cstdint>

namespace fenlor {

// One cell of a data or event table: the text shown and the marks the
// cell-mark routines (File_IO) set. The tables' models hold these.
struct TableCell {
    QString Text;                 // a builder's marks ("*", "©") stay at its end
    std::uint32_t ForeColor = 0;  // &HBBGGRR: 0 black, 255 red, &H8000 green, &HFF0000 blue
    QString Symbol;               // the alarm symbol, as in the alarm legend
    bool Alarm = false;           // the cell shows an alarm

    friend bool operator==(const TableCell&, const TableCell&) = default;
};

}  // namespace fenlor
