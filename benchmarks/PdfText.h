#pragma once
// The text of PDF files as a user reads their pages, by pdftotext (of
// poppler-utils), line by line: several files read at once, off the
// benchmark's clock.
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

// The lines of text of each of `paths`, trimmed; none for a file the tool
// could not read.
inline std::vector<QStringList> PdfLines(const QStringList& paths) {
    std::vector<QStringList> lines;
    const qsizetype atOnce = std::max(1, QThread::idealThreadCount());
    for (qsizetype first = 0; first < paths.size(); first += atOnce) {
        std::vector<std::unique_ptr<QProcess>> tools;
        for (qsizetype i = first; i < std::min(first + atOnce, paths.size()); ++i) {
            tools.push_back(std::make_unique<QProcess>());
            tools.back()->start(QStringLiteral("pdftotext"),
                                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), paths[i], QStringLiteral("-")});
        }
        for (const std::unique_ptr<QProcess>& tool : tools) {
            tool->waitForFinished(60000);
            QStringList read;
            for (const QString& line : QString::fromUtf8(tool->readAllStandardOutput()).split(QLatin1Char('\n')))
                if (!line.trimmed().isEmpty()) read << line.trimmed();
            lines.push_back(read);
        }
    }
    return lines;
}
