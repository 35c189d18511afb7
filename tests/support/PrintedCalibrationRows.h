#pragma once
// The calibration history of a printed configuration report, read back from
// its PDF: each sensor's row of zero dates, labelled "Zero Cal.", and its row
// of span dates, labelled "Span Cal.", top to bottom.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>

#include "support/PdfLayout.h"

namespace fenlor::test {

struct PrintedCalRow {
    QString Sensor;     // the words printed before the zero label
    bool Span = false;  // a span row follows the zero row
    int Page = 0;
    double Top = 0;     // of the zero row, in points from the top of its page
};

struct PrintedCalHistory {
    std::vector<PrintedCalRow> Rows;
    int OrphanSpanRows = 0;  // span labels with no zero row above them
    int Pages = 0;

    QStringList Sensors() const {
        QStringList names;
        for (const PrintedCalRow& row : Rows) names << row.Sensor;
        return names;
    }
    QStringList SensorsWithSpan() const {
        QStringList names;
        for (const PrintedCalRow& row : Rows)
            if (row.Span) names << row.Sensor;
        return names;
    }
    // The widest step from one sensor's zero row to the next sensor's on a
    // page: a left-out sensor that still takes its room shows as a gap.
    double WidestStep() const {
        double widest = 0;
        for (std::size_t i = 1; i < Rows.size(); ++i)
            if (Rows[i].Page == Rows[i - 1].Page) widest = std::max(widest, Rows[i].Top - Rows[i - 1].Top);
        return widest;
    }
};

inline PrintedCalHistory ReadPrintedCalHistory(const QString& pdfPath) {
    const PdfReading reading = ReadPdf(pdfPath);
    // Words on one printed line share their middle, give or take a point.
    std::map<std::pair<int, int>, std::vector<PdfWord>> lines;
    for (const PdfWord& word : reading.Words)
        lines[{word.Page, qRound(word.Box.center().y())}].push_back(word);
    PrintedCalHistory history;
    history.Pages = int(reading.Pages.size());
    std::vector<std::pair<std::pair<int, int>, std::vector<PdfWord>>> merged;
    for (auto& [key, words] : lines) {
        if (!merged.empty() && merged.back().first.first == key.first && key.second - merged.back().first.second <= 1)
            merged.back().second.insert(merged.back().second.end(), words.begin(), words.end());
        else
            merged.push_back({key, words});
    }
    for (auto& [key, words] : merged) {
        std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.Box.left() < b.Box.left(); });
        QStringList texts;
        for (const PdfWord& word : words) texts << word.Text;
        const QString line = texts.join(' ');
        if (const qsizetype zero = line.indexOf(QLatin1String("Zero Cal.")); zero >= 0) {
            history.Rows.push_back({line.left(zero).trimmed(), false, key.first, words.front().Box.top()});
        } else if (line.contains(QLatin1String("Span Cal."))) {
            if (!history.Rows.empty() && !history.Rows.back().Span && history.Rows.back().Page == key.first)
                history.Rows.back().Span = true;
            else
                ++history.OrphanSpanRows;
        }
    }
    return history;
}

// What the calibration history printed in a PDF file gets wrong, one line a
// fault: other
// sensors' zero rows than `sensors`, in that order; span rows for other
// sensors than `withSpan`; a span row with no zero row above it; a gap where
// a sensor left out still takes its room; a report of other than `pages`
// pages.
inline QStringList CalHistoryFaults(const QString& pdfPath, const QStringList& sensors, const QStringList& withSpan,
                                    int pages) {
    const PrintedCalHistory printed = ReadPrintedCalHistory(pdfPath);
    QStringList faults;
    if (printed.Sensors() != sensors)
        faults << "zero rows for \"" + printed.Sensors().join("\", \"") + "\", not \"" + sensors.join("\", \"") + "\"";
    if (printed.SensorsWithSpan() != withSpan)
        faults << "span rows for \"" + printed.SensorsWithSpan().join("\", \"") + "\", not \"" + withSpan.join("\", \"") +
                      "\"";
    if (printed.OrphanSpanRows > 0) faults << QStringLiteral("%1 span rows of no sensor").arg(printed.OrphanSpanRows);
    if (printed.WidestStep() > 25) faults << QStringLiteral("a gap of %1 points between rows").arg(printed.WidestStep());
    if (printed.Pages != pages) faults << QStringLiteral("%1 pages, not %2").arg(printed.Pages).arg(pages);
    return faults;
}

}  // namespace fenlor::test
