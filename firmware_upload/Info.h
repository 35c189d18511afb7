#pragma once
#include <QString>

namespace romsmith {

// The n-th dot-separated field of a version text, from 1; the last field
// when n exceeds the count.
QString VersionField(const QString& version, int n);

// Reads the program's version block. The block is built into the program
// (the values the build gives it); ExeName names the program it describes.
class TEPInfoExe {
public:
    QString LangId = "0409";
    QString ExeName;

    void ReadVersionInfo();
    QString GetVersionField(const QString& version, int n) const { return VersionField(version, n); }

    QString CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright, LegalTradeMarks,
        OriginalFilename, ProductName, ProductVersion, Comments;
    QString MajorVersion, MinorVersion, Release, Build;
};

}  // namespace romsmith
