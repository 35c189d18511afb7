#pragma once
#include <QString>
#include <exception>

namespace fenlor {

// A failure carrying the error number and description that the program's
// error boxes show ("Error was #:" ... "Description: ").
struct RuntimeError : std::exception {
    int Number = 0;
    QString Description;

    RuntimeError(int number, QString description)
        : Number(number), Description(std::move(description)), text_(Description.toUtf8()) {}
    const char* what() const noexcept override { return text_.constData(); }

private:
    QByteArray text_;
};

// Error numbers the program tests for.
namespace ErrorNumber {
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathNotFound = 76;
}  // namespace ErrorNumber

}  // namespace fenlor
