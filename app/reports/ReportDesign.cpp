/*
 * Reads a report design from JSON into a ReportDesign: the page, a default font size and up to
 * five bands, each with its items, nested sections and conditions. Each helper checks one value
 * and throws a DesignFault naming where it lies, such as "detail item 3" or "pageHeader section 2
 * item 1". ParseReportDesign catches every DesignFault and raises
 * RuntimeError(ReportError::DesignUnreadable) with the design's name instead, so callers only ever
 * see RuntimeError. An absent optional key takes a default: an empty text, false, or the number
 * the caller gives.
 */
#include "reports/ReportDesign.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <map>

#include "platform/RuntimeError.h"
#include "reports/ReportDatabase.h"

namespace fenlor {

namespace {

// A fault of the design, with where it lies ("detail item 3").
struct DesignFault {
    QString What;
};

// The message is the place, a colon, then the fault, as in "detail item 3: x is missing".
[[noreturn]] void Fault(const QString& where, const QString& what) { throw DesignFault{where + ": " + what}; }

QJsonObject ObjectAt(const QJsonValue& value, const QString& where) {
    if (!value.isObject()) Fault(where, QStringLiteral("is not an object"));
    return value.toObject();
}

// An absent key gives the fallback. A present key must hold a JSON number no smaller than zero, so
// a negative length, a text or a null is a fault.
double Number(const QJsonObject& object, const QString& key, const QString& where, double fallback) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) return fallback;
    if (!value.isDouble() || value.toDouble() < 0) Fault(where, key + QStringLiteral(" is not a length"));
    return value.toDouble();
}

// Unlike Number, the key must be present; because contains was checked first, the 0 fallback is
// never returned.
double RequiredNumber(const QJsonObject& object, const QString& key, const QString& where) {
    if (!object.contains(key)) Fault(where, key + QStringLiteral(" is missing"));
    return Number(object, key, where, 0);
}

// A missing key reads as an empty text, which callers cannot tell from "". A present value that is
// not a string, null included, is a fault.
QString Text(const QJsonObject& object, const QString& key, const QString& where) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) return QString();
    if (!value.isString()) Fault(where, key + QStringLiteral(" is not a text"));
    return value.toString();
}

bool Flag(const QJsonObject& object, const QString& key, const QString& where) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) return false;
    if (!value.isBool()) Fault(where, key + QStringLiteral(" is not true or false"));
    return value.toBool();
}

// Looks the text up by exact, case-sensitive match. A missing key reaches here as an empty text
// and so is reported as unknown, quoted as "".
template <typename T>
T Choice(const QString& text, const std::map<QString, T>& choices, const QString& key, const QString& where) {
    const auto found = choices.find(text);
    if (found == choices.end()) Fault(where, QStringLiteral("%1 \"%2\" is unknown").arg(key, text));
    return found->second;
}

// The leading '#' test refuses colour names that QColor::fromString would otherwise read. An
// absent color key arrives as an empty text and fails both tests.
QColor Colour(const QString& text, const QString& where) {
    const QColor colour = QColor::fromString(text);
    if (!text.startsWith('#') || !colour.isValid()) Fault(where, QStringLiteral("colour \"%1\" is not #RRGGBB").arg(text));
    return colour;
}

// A condition is either a group under "all" or "any", whose list holds conditions read the same
// way, or a test of one named field with an op and a value. Every part of a group reports faults
// under the group's own place, with no index added.
ReportCondition Condition(const QJsonValue& value, const QString& where) {
    const QJsonObject object = ObjectAt(value, where);
    ReportCondition condition;
    // "all" is tried before "any", and the first one present decides the condition; every other
    // key of that object is then ignored. An empty list gives a group with no parts.
    for (const auto& [key, op] : {std::pair{QStringLiteral("all"), ReportCondition::Op::All},
                                  std::pair{QStringLiteral("any"), ReportCondition::Op::Any}}) {
        if (!object.contains(key)) continue;
        if (!object.value(key).isArray()) Fault(where, key + QStringLiteral(" is not a list"));
        condition.Operation = op;
        for (const QJsonValue& part : object.value(key).toArray()) condition.Parts.push_back(Condition(part, where));
        return condition;
    }
    using Op = ReportCondition::Op;
    static const std::map<QString, Op> ops{
        {"equals", Op::Equals}, {"notEquals", Op::NotEquals}, {"contains", Op::Contains},
        {"notContains", Op::NotContains}, {"blank", Op::Blank}, {"notBlank", Op::NotBlank},
        {"yes", Op::Yes},       {"no", Op::No}};
    // An empty field name is refused whether the key is absent or holds "".
    condition.Field = Text(object, QStringLiteral("field"), where);
    if (condition.Field.isEmpty()) Fault(where, QStringLiteral("a condition names no field"));
    // A missing op reads as an empty text and is therefore reported as unknown.
    condition.Operation = Choice(Text(object, QStringLiteral("op"), where), ops, QStringLiteral("op"), where);
    // value is optional and reads as an empty text when absent.
    condition.Value = Text(object, QStringLiteral("value"), where);
    return condition;
}

// Only an absent key gives no condition; a key that is present must hold a valid condition object.
std::optional<ReportCondition> OptionalCondition(const QJsonObject& object, const QString& key, const QString& where) {
    if (!object.contains(key)) return std::nullopt;
    return Condition(object.value(key), where);
}

// Reads one band item. x and y are required; width, height and fontSize default to 0, and
// lineWidth to 0.5. An image must name a field, while a text item may give a fixed text, a field,
// or both.
ReportItem Item(const QJsonValue& value, const QString& where) {
    const QJsonObject object = ObjectAt(value, where);
    using Kind = ReportItem::Kind;
    static const std::map<QString, Kind> kinds{
        {"text", Kind::Text}, {"image", Kind::Image}, {"line", Kind::Line}, {"box", Kind::Box}};
    static const std::map<QString, Qt::Alignment> aligns{
        {"left", Qt::AlignLeft}, {"center", Qt::AlignHCenter}, {"right", Qt::AlignRight}};
    ReportItem item;
    item.Type = Choice(Text(object, QStringLiteral("kind"), where), kinds, QStringLiteral("kind"), where);
    item.Rect = QRectF(RequiredNumber(object, QStringLiteral("x"), where), RequiredNumber(object, QStringLiteral("y"), where),
                       Number(object, QStringLiteral("width"), where, 0), Number(object, QStringLiteral("height"), where, 0));
    item.Text = Text(object, QStringLiteral("text"), where);
    item.Field = Text(object, QStringLiteral("field"), where);
    if (item.Type == Kind::Image && item.Field.isEmpty()) Fault(where, QStringLiteral("an image names no field"));
    item.FontSize = Number(object, QStringLiteral("fontSize"), where, 0);
    item.Bold = Flag(object, QStringLiteral("bold"), where);
    item.Italic = Flag(object, QStringLiteral("italic"), where);
    // Align and Colour are set only when their key is present, so an absent key leaves
    // ReportItem's own default in place.
    if (object.contains(QStringLiteral("align")))
        item.Align = Choice(Text(object, QStringLiteral("align"), where), aligns, QStringLiteral("align"), where);
    item.Wrap = Flag(object, QStringLiteral("wrap"), where);
    if (object.contains(QStringLiteral("color"))) item.Colour = Colour(Text(object, QStringLiteral("color"), where), where);
    // colors is a list of {"if", "color"} pairs, read in order. When the key is absent or not a
    // list, toArray gives an empty array and the item gets no entries.
    for (const QJsonValue& entry : object.value(QStringLiteral("colors")).toArray()) {
        const QJsonObject colour = ObjectAt(entry, where);
        item.Colours.push_back({Condition(colour.value(QStringLiteral("if")), where),
                                Colour(Text(colour, QStringLiteral("color"), where), where)});
    }
    item.VisibleIf = OptionalCondition(object, QStringLiteral("visibleIf"), where);
    item.LineWidth = Number(object, QStringLiteral("lineWidth"), where, 0.5);
    return item;
}

// Every band read here is marked Present, and its height is required. Items and sections are
// optional; a key that is not a list gives none. Sections are bands themselves, read recursively,
// with places numbered from 1, as in "detail section 1 item 2".
ReportBand BandOf(const QJsonValue& value, const QString& where) {
    const QJsonObject object = ObjectAt(value, where);
    ReportBand band;
    band.Present = true;
    band.Height = RequiredNumber(object, QStringLiteral("height"), where);
    band.Table = Text(object, QStringLiteral("table"), where);
    band.VisibleIf = OptionalCondition(object, QStringLiteral("visibleIf"), where);
    const QJsonArray items = object.value(QStringLiteral("items")).toArray();
    for (qsizetype i = 0; i < items.size(); ++i)
        band.Items.push_back(Item(items[i], QStringLiteral("%1 item %2").arg(where).arg(i + 1)));
    const QJsonArray sections = object.value(QStringLiteral("sections")).toArray();
    for (qsizetype i = 0; i < sections.size(); ++i)
        band.Sections.push_back(BandOf(sections[i], QStringLiteral("%1 section %2").arg(where).arg(i + 1)));
    return band;
}

ReportBand Band(const QJsonObject& design, const QString& key) {
    // A band key absent from the design gives a default-constructed ReportBand, not a fault.
    return design.contains(key) ? BandOf(design.value(key), key) : ReportBand{};
}

ReportDesign Design(const QJsonObject& object) {
    static const std::map<QString, QPageSize::PageSizeId> sizes{{"Letter", QPageSize::Letter}, {"A4", QPageSize::A4},
                                                                 {"Legal", QPageSize::Legal}};
    static const std::map<QString, QPageLayout::Orientation> orientations{{"Portrait", QPageLayout::Portrait},
                                                                          {"Landscape", QPageLayout::Landscape}};
    ReportDesign design;
    design.Table = Text(object, QStringLiteral("table"), QStringLiteral("design"));
    const QString page = QStringLiteral("page");
    // page is required and must be an object with a known size; orientation and margins keep
    // ReportDesign's defaults when absent.
    const QJsonObject pageObject = ObjectAt(object.value(page), page);
    design.PageSize = Choice(Text(pageObject, QStringLiteral("size"), page), sizes, QStringLiteral("size"), page);
    if (pageObject.contains(QStringLiteral("orientation")))
        design.Orientation = Choice(Text(pageObject, QStringLiteral("orientation"), page), orientations,
                                    QStringLiteral("orientation"), page);
    if (pageObject.contains(QStringLiteral("margins"))) {
        const QJsonArray margins = pageObject.value(QStringLiteral("margins")).toArray();
        // A margins value that is not a list reads as an empty array, so it also fails this check.
        if (margins.size() != 4) Fault(page, QStringLiteral("margins are not [left, top, right, bottom]"));
        design.Margins = QMarginsF(margins[0].toDouble(), margins[1].toDouble(), margins[2].toDouble(), margins[3].toDouble());
    }
    // The design's font size defaults to 9 when absent.
    design.FontSize = Number(object, QStringLiteral("fontSize"), QStringLiteral("design"), 9);
    design.ReportHeader = Band(object, QStringLiteral("reportHeader"));
    design.PageHeader = Band(object, QStringLiteral("pageHeader"));
    design.Detail = Band(object, QStringLiteral("detail"));
    design.ReportFooter = Band(object, QStringLiteral("reportFooter"));
    design.PageFooter = Band(object, QStringLiteral("pageFooter"));
    // These checks apply only when a detail band was given. It must name its table, and it needs a
    // positive height unless it has sections: {"table":"T","height":0,"sections":[…]} passes,
    // while the same without sections does not.
    if (design.Detail.Present && design.Detail.Table.isEmpty())
        Fault(QStringLiteral("detail"), QStringLiteral("names no table"));
    if (design.Detail.Present && design.Detail.Height <= 0 && design.Detail.Sections.empty())
        Fault(QStringLiteral("detail"), QStringLiteral("has no height"));
    return design;
}

// Wraps any reason in the single error a design can raise, naming the design in native separators.
[[noreturn]] void Unreadable(const QString& name, const QString& what) {
    throw RuntimeError(ReportError::DesignUnreadable,
                       QStringLiteral("The report design %1 cannot be read: %2").arg(QDir::toNativeSeparators(name), what));
}

}  // namespace

// A JSON syntax error reports Qt's message and the character offset where parsing stopped. A top
// level that is valid JSON but not an object, such as an array, is refused before any key is read.
ReportDesign ParseReportDesign(const QByteArray& text, const QString& name) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        Unreadable(name, QStringLiteral("%1 at character %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject()) Unreadable(name, QStringLiteral("it is not a design"));
    try {
        return Design(document.object());
    } catch (const DesignFault& fault) {
        // Unreadable never returns, so the function needs no return after this catch.
        Unreadable(name, fault.What);
    }
}

// Reads the whole file, naming its path in every error, a failure to open it included.
ReportDesign LoadReportDesign(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Unreadable(path, file.errorString());
    return ParseReportDesign(file.readAll(), path);
}

}  // namespace fenlor
