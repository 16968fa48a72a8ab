/*
 * Builds a workbook from a JSON template: a root object that lists style files, shared styles,
 * sheets (given inline or as their own files), the active sheet and a default font. Loader reads
 * each file and checks every object's keys against a fixed list. It merges named styles, lays out
 * each sheet's columns, rows, cells, names, totals, comments, pictures and page, and checks that
 * named figure cells are labelled and styled. file_ follows whichever file is being read, so each
 * Fail names it. Counters bound style expansion and the number of laid-out cells, and LoadTemplate
 * turns the workbook's own refusals into template errors.
 */
#include "report/workbook/Template.h"

#include "report/workbook/SheetError.h"
#include "report/workbook/WholeFile.h"
#include "runtime/error/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace wb {

namespace {

class Loader {
public:
    // Style files are read first and the root's "styles" last, so a root definition replaces a
    // style-file definition of the same name; sheets are built in list order.
    std::unique_ptr<Workbook> Load(const QString& path) {
        const QJsonObject root = ReadObject(path);
        file_ = path;
        // Runs before anything is built, so a misspelt root key fails at once and names the
        // template.
        Keys(root, {"styles", "styleFiles", "sheets", "active", "defaultFont"},
             QStringLiteral("the template"));
        // File names in "styleFiles" and "sheets" resolve against the template's folder; a sheet
        // kept in its own file resolves its pictures against that file's folder.
        const QDir folder = QFileInfo(path).absoluteDir();
        for (const QJsonValue& f : root.value(QStringLiteral("styleFiles")).toArray()) {
            const QString stylePath = folder.filePath(f.toString());
            const QJsonObject styles = ReadObject(stylePath);
            file_ = stylePath;
            AddStyles(styles);
        }
        // Later failures belong to the template again, not to the last style file.
        file_ = path;
        AddStyles(root.value(QStringLiteral("styles")).toObject());
        auto book = std::make_unique<Workbook>();
        if (root.contains(QStringLiteral("defaultFont"))) {
            // The default font goes through the full style expansion (a name, an object or a
            // list), but only its font name and size reach the book.
            CellStyle font;
            Apply(font, root.value(QStringLiteral("defaultFont")), QStringLiteral("\"defaultFont\""));
            book->SetDefaultFont(font.fontName, font.fontSize);
        }
        const QJsonValue sheets = root.value(QStringLiteral("sheets"));
        if (!sheets.isArray() || sheets.toArray().isEmpty())
            Fail(QStringLiteral("\"sheets\" must list at least one sheet"));
        for (const QJsonValue& s : sheets.toArray()) {
            if (s.isString()) {
                const QString sheetPath = folder.filePath(s.toString());
                const QJsonObject sheet = ReadObject(sheetPath);
                // Errors raised while building this sheet name the sheet's file; file_ is set back
                // afterwards.
                file_ = sheetPath;
                AddSheet(*book, sheet, QFileInfo(sheetPath).absoluteDir());
                file_ = path;
            } else if (s.isObject()) {
                AddSheet(*book, s.toObject(), folder);
            } else {
                Fail(QStringLiteral("each entry of \"sheets\" is a file name or a sheet"));
            }
        }
        // Without "active", the first listed sheet is selected.
        if (root.contains(QStringLiteral("active")))
            book->Select(root.value(QStringLiteral("active")).toString());
        else
            book->Select(book->SheetAt(0).Name());
        return book;
    }

    // The message starts with "Template ", which LoadTemplate relies on so it does not wrap an
    // error twice.
    [[noreturn]] void Fail(const QString& what) const {
        const QString file = QDir::toNativeSeparators(file_);
        throw TemplateError(rt::errApplicationDefined, QStringLiteral("Template %1: %2").arg(file, what),
                            file, what);
    }

private:
    // Both this and Unreadable use errFileNotFound, so TemplateError::Missing is true for either.
    [[noreturn]] static void Missing(const QString& path) {
        throw TemplateError(rt::errFileNotFound, QStringLiteral("File not found: ") + path,
                            QDir::toNativeSeparators(path), QStringLiteral("File not found"));
    }

    [[noreturn]] static void Unreadable(const QString& path, const QString& why) {
        throw TemplateError(rt::errFileNotFound, QStringLiteral("Cannot read ") + path,
                            QDir::toNativeSeparators(path), why);
    }

    // A missing or unreadable file raises before file_ changes, naming the path itself; from then
    // on Fail names this file, for empty data, for a parse error with its character offset, and
    // for a document that is not one object.
    QJsonObject ReadObject(const QString& path) {
        const WholeFile f = ReadWholeFile(path);
        if (f.missing)
            Missing(path);
        if (f.unreadable)
            Unreadable(path, f.fault);
        file_ = path;
        if (!f.data)
            Fail(f.fault);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(*f.data, &error);
        if (error.error != QJsonParseError::NoError)
            Fail(QStringLiteral("%1 at character %2").arg(error.errorString()).arg(error.offset));
        if (!doc.isObject())
            Fail(QStringLiteral("the file must hold one object"));
        return doc.object();
    }

    // Every key of o must be in allowed; key order does not matter and an empty object passes.
    void Keys(const QJsonObject& o, std::initializer_list<const char*> allowed, const QString& where) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (const char* k : allowed)
                known = known || it.key() == QLatin1String(k);
            if (!known)
                Fail(QStringLiteral("unknown key \"%1\" in %2").arg(it.key(), where));
        }
    }

    // --- styles ----------------------------------------------------------------------------------

    void AddStyles(const QJsonObject& styles) {
        // Clears the cache because a resolved style may depend on a definition that is about to be
        // replaced; a later definition of a name overwrites the earlier one.
        resolved_.clear();
        for (auto it = styles.begin(); it != styles.end(); ++it)
            styleDefs_[it.key()] = it.value();
    }

    // Only "#" followed by six hex digits is accepted, so "#1F3864" gives 0x1F3864; a non-string
    // value reads as empty text and fails.
    uint32_t Colour(const QJsonValue& v, const QString& where) const {
        const QString text = v.toString();
        bool ok = false;
        const uint32_t c = text.startsWith(u'#') && text.size() == 7 ? text.mid(1).toUInt(&ok, 16) : 0;
        if (!ok)
            Fail(QStringLiteral("%1 is not a colour like \"#1F3864\"").arg(where));
        return c;
    }

    BorderLine Line(const QString& name, const QString& where) const {
        static const std::map<QString, BorderLine> lines{
            {QStringLiteral("none"), BorderLine::None},     {QStringLiteral("thin"), BorderLine::Thin},
            {QStringLiteral("medium"), BorderLine::Medium}, {QStringLiteral("thick"), BorderLine::Thick},
            {QStringLiteral("double"), BorderLine::Double}, {QStringLiteral("hair"), BorderLine::Hair},
            {QStringLiteral("dotted"), BorderLine::Dotted}, {QStringLiteral("dashed"), BorderLine::Dashed}};
        const auto it = lines.find(name);
        if (it == lines.end())
            Fail(QStringLiteral("unknown border line \"%1\" in %2").arg(name, where));
        return it->second;
    }

    // A plain string is a line with colour 0; in an object the line defaults to thin and the
    // colour to 0.
    Border BorderOf(const QJsonValue& v, const QString& where) const {
        if (v.isString())
            return Border{Line(v.toString(), where), 0};
        const QJsonObject o = v.toObject();
        Keys(o, {"line", "color"}, where);
        Border b{Line(o.value(QStringLiteral("line")).toString(QStringLiteral("thin")), where), 0};
        if (o.contains(QStringLiteral("color")))
            b.color = Colour(o.value(QStringLiteral("color")), where);
        return b;
    }

    // Applies a style given by name, by object or as a list of either, later entries winning.
    void Apply(CellStyle& s, const QJsonValue& v, const QString& where) {
        // Only the per-style count and the chain restart here; allSteps_ keeps counting across
        // every style in the template.
        expanding_.clear();
        steps_ = 0;
        Expand(s, v, where);
    }

    // The style a cell's style value gives, worked out once for each value and set of styles.
    CellStyle Resolve(const QJsonValue& v, const QString& where) {
        // The value is wrapped in an array because a QJsonDocument holds only arrays or objects;
        // its compact text is the cache key, so an identical value given again reuses the result,
        // while "a" and ["a"] are cached apart.
        const QString key = QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
        if (const auto it = resolved_.find(key); it != resolved_.end())
            return it->second;
        CellStyle s;
        Apply(s, v, where);
        resolved_[key] = s;
        return s;
    }

    // A style's expansion is bounded in depth (named styles within one another) and in work, for one
    // style and for the whole template: a few styles each based on many copies of the next grow without
    // a circle (sixty copies five deep is 60^5 steps).
    static constexpr int kMaxStyleDepth = 32;
    static constexpr int kMaxStyleSteps = 10000;
    static constexpr int kMaxTemplateStyleSteps = 1000000;

    // Both counters go up before the value is looked at, so even null parts and list entries count
    // as steps.
    void Expand(CellStyle& s, const QJsonValue& v, const QString& where) {
        if (++allSteps_ > kMaxTemplateStyleSteps)
            Fail(QStringLiteral("the styles take more than %1 steps to work out (at %2)")
                     .arg(kMaxTemplateStyleSteps)
                     .arg(where));
        if (++steps_ > kMaxStyleSteps)
            Fail(QStringLiteral("the style at %1 expands to more than %2 steps (styles based on many copies "
                                "of other styles)")
                     .arg(where)
                     .arg(kMaxStyleSteps));
        if (v.isUndefined() || v.isNull())
            return;
        if (v.isString()) {
            const QString name = v.toString();
            const auto it = styleDefs_.find(name);
            if (it == styleDefs_.end())
                Fail(QStringLiteral("unknown style \"%1\" at %2").arg(name, where));
            // A name already on the chain is a circle, reported as the chain, for example "a > b >
            // a".
            if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end())
                Fail(QStringLiteral("styles refer to each other in a circle (%1) at %2")
                         .arg((expanding_ + QStringList{name}).join(QStringLiteral(" > ")), where));
            if (expanding_.size() >= kMaxStyleDepth)
                Fail(QStringLiteral("styles are based on one another more than %1 deep at %2")
                         .arg(kMaxStyleDepth)
                         .arg(where));
            // The name is pushed only while its definition expands, so ["a", "a"] applies a twice
            // without counting as a circle.
            expanding_.append(name);
            Expand(s, it->second, where);
            expanding_.removeLast();
            return;
        }
        if (v.isArray()) {
            // Parts apply in order, so a later part overrides fields set by an earlier one.
            for (const QJsonValue& part : v.toArray())
                Expand(s, part, where);
            return;
        }
        if (!v.isObject())
            Fail(QStringLiteral("a style is a name, an object or a list at %1").arg(where));
        const QJsonObject o = v.toObject();
        Keys(o,
             {"base", "format", "font", "size", "bold", "italic", "underline", "color", "fill", "align",
              "valign", "wrap", "indent", "border", "top", "bottom", "left", "right"},
             where);
        // The base goes first, so the object's own keys override what it gives; each key present
        // changes only its own field.
        if (o.contains(QStringLiteral("base")))
            Expand(s, o.value(QStringLiteral("base")), where);
        if (o.contains(QStringLiteral("format")))
            s.numberFormat = o.value(QStringLiteral("format")).toString();
        if (o.contains(QStringLiteral("font")))
            s.fontName = o.value(QStringLiteral("font")).toString();
        if (o.contains(QStringLiteral("size")))
            s.fontSize = o.value(QStringLiteral("size")).toDouble();
        if (o.contains(QStringLiteral("bold")))
            s.bold = o.value(QStringLiteral("bold")).toBool();
        if (o.contains(QStringLiteral("italic")))
            s.italic = o.value(QStringLiteral("italic")).toBool();
        if (o.contains(QStringLiteral("underline")))
            s.underline = o.value(QStringLiteral("underline")).toBool();
        if (o.contains(QStringLiteral("color")))
            s.fontColor = Colour(o.value(QStringLiteral("color")), where);
        if (o.contains(QStringLiteral("fill"))) {
            // A null fill removes a fill that a base set.
            if (o.value(QStringLiteral("fill")).isNull())
                s.fill.reset();
            else
                s.fill = Colour(o.value(QStringLiteral("fill")), where);
        }
        if (o.contains(QStringLiteral("align"))) {
            static const std::map<QString, HAlign> aligns{
                {QStringLiteral("general"), HAlign::General},
                {QStringLiteral("left"), HAlign::Left},
                {QStringLiteral("center"), HAlign::Center},
                {QStringLiteral("right"), HAlign::Right},
                {QStringLiteral("centerAcross"), HAlign::CenterAcross}};
            const auto it = aligns.find(o.value(QStringLiteral("align")).toString());
            if (it == aligns.end())
                Fail(QStringLiteral("unknown alignment at %1").arg(where));
            s.hAlign = it->second;
        }
        if (o.contains(QStringLiteral("valign"))) {
            const QString a = o.value(QStringLiteral("valign")).toString();
            if (a == QLatin1String("top"))
                s.vAlign = VAlign::Top;
            else if (a == QLatin1String("center"))
                s.vAlign = VAlign::Center;
            else if (a == QLatin1String("bottom"))
                s.vAlign = VAlign::Bottom;
            else
                Fail(QStringLiteral("unknown vertical alignment at %1").arg(where));
        }
        if (o.contains(QStringLiteral("wrap")))
            s.wrap = o.value(QStringLiteral("wrap")).toBool();
        if (o.contains(QStringLiteral("indent")))
            s.indent = o.value(QStringLiteral("indent")).toInt();
        // "border" sets all four sides, and the single-side keys come after it, so {"border":
        // "thin", "top": "thick"} leaves a thick top.
        if (o.contains(QStringLiteral("border")))
            s.top = s.bottom = s.left = s.right = BorderOf(o.value(QStringLiteral("border")), where);
        if (o.contains(QStringLiteral("top")))
            s.top = BorderOf(o.value(QStringLiteral("top")), where);
        if (o.contains(QStringLiteral("bottom")))
            s.bottom = BorderOf(o.value(QStringLiteral("bottom")), where);
        if (o.contains(QStringLiteral("left")))
            s.left = BorderOf(o.value(QStringLiteral("left")), where);
        if (o.contains(QStringLiteral("right")))
            s.right = BorderOf(o.value(QStringLiteral("right")), where);
    }

    // --- sheets ----------------------------------------------------------------------------------

    // Each cell, row or column a block or span lays out is stored one by one: a block the size of a sheet
    // (A1:XFD1048576) would take the memory and the time of seventeen billion cells, so a block, and the
    // template as a whole, are bounded far above what a report's layout needs.
    static constexpr long long kMaxBlockCells = 10000;
    static constexpr long long kMaxTemplateCells = 200000;

    // Columns, rows and cells all count towards both limits: A1:Z500 is 13000 cells and fails
    // alone, while five 9000-cell blocks pass singly and fail on the running total.
    void LayOut(long long count, const QString& unit, const QString& where) {
        if (count > kMaxBlockCells)
            Fail(QStringLiteral("%1 covers %2 %3, more than the %4 one block may cover")
                     .arg(where)
                     .arg(count)
                     .arg(unit)
                     .arg(kMaxBlockCells));
        laidOut_ += count;
        if (laidOut_ > kMaxTemplateCells)
            Fail(QStringLiteral("the template's blocks cover more than %1 cells in all (at %2)")
                     .arg(kMaxTemplateCells)
                     .arg(where));
    }

    CellRange RangeOf(const QString& text, const QString& where) const {
        const auto range = ParseA1Range(text);
        if (!range)
            Fail(QStringLiteral("\"%1\" is not a cell or block of cells at %2").arg(text, where));
        return *range;
    }

    // Column "C" or "B:D"; rows "5" or "5:7".
    std::pair<int, int> Span(const QString& text, bool columns, const QString& where) const {
        const QStringList parts = text.split(u':');
        std::pair<int, int> span{0, 0};
        for (int i = 0; i < parts.size() && i < 2; ++i) {
            const auto cell =
                columns ? ParseA1(parts[i] + QStringLiteral("1")) : ParseA1(QStringLiteral("A") + parts[i]);
            if (!cell)
                Fail(QStringLiteral("\"%1\" is not a %2 at %3").arg(text, columns ? "column" : "row", where));
            (i == 0 ? span.first : span.second) = columns ? cell->col : cell->row;
        }
        if (parts.size() == 1)
            span.second = span.first;
        if (parts.size() > 2 || span.second < span.first)
            Fail(
                QStringLiteral("\"%1\" is not a %2 span at %3").arg(text, columns ? "column" : "row", where));
        return span;
    }

    // A total adds the rows from its "addsFrom" row down to the row above it, or "negates" one row; both
    // are named, so a total cannot lose a row that moves within its block.
    void AddTotals(Worksheet& ws, const QJsonObject& totals) const {
        for (auto it = totals.begin(); it != totals.end(); ++it) {
            const QString where = ws.Name() + QStringLiteral(" total ") + it.key();
            const QJsonObject t = it.value().toObject();
            Keys(t, {"addsFrom", "negates"}, where);
            const bool negates = t.contains(QStringLiteral("negates"));
            // Fails when both keys or neither is given.
            if (negates == t.contains(QStringLiteral("addsFrom")))
                Fail(QStringLiteral("%1 needs either \"addsFrom\" or \"negates\"").arg(where));
            const QString from = t.value(QLatin1String(negates ? "negates" : "addsFrom")).toString();
            for (const QString& n : {it.key(), from})
                if (!ws.HasName(n))
                    Fail(QStringLiteral("%1 names \"%2\", which the sheet does not name").arg(where, n));
            // The source row must lie strictly above the total's row; a negated row may lie
            // anywhere.
            if (!negates && ws.Row(from) >= ws.Row(it.key()))
                Fail(QStringLiteral("%1 adds from \"%2\", which is not above it").arg(where, from));
            ws.DefineTotal(it.key(), {from, negates});
        }
    }

    // A named cell right of the sheet's line column holds a figure: its row says what the figure is in a
    // text the template gives left of it, and the cell has the look the template gives it, as has every
    // cell of the row in the sheet's figure columns (where builders write the row's figures, one a column),
    // so that a row moved without its name or its styles, or a name left behind on an emptied row, is
    // refused. Named cells in or left of the line column are lines a builder writes.
    void CheckLabels(const Worksheet& ws, const QJsonValue& lineColumn, const QJsonValue& figureColumns) {
        const QString where = ws.Name() + QStringLiteral(" lineColumn");
        const int lines = lineColumn.isUndefined() ? 2 : Span(lineColumn.toString(), true, where).first;
        std::vector<std::pair<int, int>> figures;
        if (!figureColumns.isUndefined() && !figureColumns.isArray())
            Fail(QStringLiteral("\"figureColumns\" is a list of column spans on sheet %1").arg(ws.Name()));
        for (const QJsonValue& span : figureColumns.toArray()) {
            const QString at = ws.Name() + QStringLiteral(" figureColumns ") + span.toString();
            figures.push_back(Span(span.toString(), true, at));
            LayOut(figures.back().second - figures.back().first + 1, QStringLiteral("columns"), at);
        }
        // Only a style set on the cell itself counts; a cell absent from Cells() is unstyled.
        const auto styled = [&ws](int r, int c) {
            const auto row = ws.Cells().find(r);
            return row != ws.Cells().end() && row->second.count(c) && row->second.at(c).style.has_value();
        };
        for (const QString& name : ws.Names()) {
            const CellRef at = ws.Range(name).first;
            if (at.col <= lines)
                continue;
            bool labelled = false;
            for (int col = 1; col < at.col && !labelled; ++col)
                labelled = ws.Value(at.row, col).IsText() && ws.Formula(at.row, col).isEmpty() &&
                           !ws.Text(at.row, col).trimmed().isEmpty();
            if (!labelled)
                Fail(QStringLiteral("the named cell %1 at %2!%3 has no label on its row")
                         .arg(name, ws.Name(), A1(at.row, at.col)));
            if (!styled(at.row, at.col))
                Fail(QStringLiteral("the named cell %1 at %2!%3 has no style of its own")
                         .arg(name, ws.Name(), A1(at.row, at.col)));
            for (const auto& [first, last] : figures)
                for (int col = first; col <= last; ++col)
                    if (!styled(at.row, col))
                        Fail(QStringLiteral("the cell %1!%2 of the row of the named cell %3 has no style of "
                                            "its own, as each of the row's figure cells needs")
                                 .arg(ws.Name(), A1(at.row, col), name));
        }
    }

    // Order matters: cells come before names because AddCell can define names too, and names come
    // before totals and label checks, which look them up.
    void AddSheet(Workbook& book, const QJsonObject& o, const QDir& folder) {
        Keys(o,
             {"name", "hidden", "styles", "columns", "rows", "page", "cells", "names", "totals", "comments",
              "pictures", "lineColumn", "figureColumns"},
             QStringLiteral("the sheet"));
        const QString name = o.value(QStringLiteral("name")).toString();
        if (name.isEmpty())
            Fail(QStringLiteral("a sheet needs a \"name\""));
        Worksheet& ws = book.AddSheet(name);
        // A sheet's own styles serve that sheet only.
        const std::map<QString, QJsonValue> sharedStyles = styleDefs_;
        AddStyles(o.value(QStringLiteral("styles")).toObject());
        ws.setVisible(!o.value(QStringLiteral("hidden")).toBool(false));

        const QJsonObject columns = o.value(QStringLiteral("columns")).toObject();
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            const auto [first, last] = Span(it.key(), true, name + QStringLiteral(" columns"));
            LayOut(last - first + 1, QStringLiteral("columns"),
                   name + QStringLiteral(" columns ") + it.key());
            for (int c = first; c <= last; ++c)
                ws.SetColumnWidth(c, it.value().toDouble());
        }
        const QJsonObject rows = o.value(QStringLiteral("rows")).toObject();
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            const QString where = name + QStringLiteral(" rows ") + it.key();
            const auto [first, last] = Span(it.key(), false, where);
            LayOut(last - first + 1, QStringLiteral("rows"), where);
            double height = 0;
            bool hidden = false;
            // A row entry is a height or {height, hidden}; a height of zero or less leaves the
            // height unset, and hidden covers the whole span.
            if (it.value().isObject()) {
                const QJsonObject r = it.value().toObject();
                Keys(r, {"height", "hidden"}, where);
                height = r.value(QStringLiteral("height")).toDouble(0);
                hidden = r.value(QStringLiteral("hidden")).toBool(false);
            } else {
                height = it.value().toDouble();
            }
            for (int r = first; r <= last; ++r)
                if (height > 0)
                    ws.SetRowHeight(r, height);
            if (hidden)
                ws.SetRowsHidden(first, last, true);
        }

        for (const QJsonValue& c : o.value(QStringLiteral("cells")).toArray())
            AddCell(ws, c);

        const QJsonObject names = o.value(QStringLiteral("names")).toObject();
        // A name the workbook refuses raises a RuntimeError, which LoadTemplate turns into a
        // template error for this file.
        for (auto it = names.begin(); it != names.end(); ++it)
            ws.DefineName(it.key(),
                          RangeOf(it.value().toString(), name + QStringLiteral(" name ") + it.key()));
        AddTotals(ws, o.value(QStringLiteral("totals")).toObject());
        CheckLabels(ws, o.value(QStringLiteral("lineColumn")), o.value(QStringLiteral("figureColumns")));

        // A comment sits on the first cell of its ref; width, height and size keep the new
        // comment's own values when absent, and visible defaults to false.
        for (const QJsonValue& c : o.value(QStringLiteral("comments")).toArray()) {
            const QJsonObject co = c.toObject();
            const QString where = name + QStringLiteral(" comment");
            Keys(co, {"ref", "text", "width", "height", "visible", "size"}, where);
            const CellRange at = RangeOf(co.value(QStringLiteral("ref")).toString(), where);
            Comment& comment = ws.AddComment(at.first.row, at.first.col);
            comment.text = co.value(QStringLiteral("text")).toString();
            comment.width = static_cast<float>(co.value(QStringLiteral("width")).toDouble(comment.width));
            comment.height = static_cast<float>(co.value(QStringLiteral("height")).toDouble(comment.height));
            comment.visible = co.value(QStringLiteral("visible")).toBool(false);
            comment.fontSize = co.value(QStringLiteral("size")).toInt(comment.fontSize);
        }

        for (const QJsonValue& p : o.value(QStringLiteral("pictures")).toArray()) {
            const QJsonObject po = p.toObject();
            const QString where = name + QStringLiteral(" picture");
            Keys(po, {"ref", "file", "width", "height", "x", "y", "description"}, where);
            const CellRange at = RangeOf(po.value(QStringLiteral("ref")).toString(), where);
            const QString file = folder.filePath(po.value(QStringLiteral("file")).toString());
            // The picture file is read whole here, with the same missing and unreadable errors as
            // a template file.
            const WholeFile f = ReadWholeFile(file);
            if (f.missing)
                Missing(file);
            if (f.unreadable)
                Unreadable(file, f.fault);
            if (!f.data)
                Fail(QStringLiteral("the picture %1 cannot be read at %2: %3")
                         .arg(QDir::toNativeSeparators(file), where, f.fault));
            Picture& picture = ws.AddPicture(*f.data, at.first.row, at.first.col,
                                             po.value(QStringLiteral("width")).toDouble(),
                                             po.value(QStringLiteral("height")).toDouble());
            picture.xOffset = po.value(QStringLiteral("x")).toDouble(0);
            picture.yOffset = po.value(QStringLiteral("y")).toDouble(0);
            picture.description = po.value(QStringLiteral("description")).toString();
        }

        if (o.contains(QStringLiteral("page")))
            SetPage(ws, o.value(QStringLiteral("page")).toObject());
        // Each sheet ends with A1 selected.
        ws.Select(1, 1);
        // Drops the sheet's own styles and any resolutions made with them.
        styleDefs_ = sharedStyles;
        resolved_.clear();
    }

    // A cell: {"ref", "value", "style", "name"} or the short form [ref, value, style].
    void AddCell(Worksheet& ws, const QJsonValue& c) {
        QJsonValue ref, value, style, name;
        if (c.isArray()) {
            const QJsonArray a = c.toArray();
            if (a.isEmpty() || a.size() > 3)
                Fail(QStringLiteral("a short cell is [address, value, style] on sheet %1").arg(ws.Name()));
            ref = a.at(0);
            value = a.size() > 1 ? a.at(1) : QJsonValue();
            style = a.size() > 2 ? a.at(2) : QJsonValue();
        } else {
            const QJsonObject o = c.toObject();
            Keys(o, {"ref", "value", "style", "name"},
                 ws.Name() + QStringLiteral(" cell ") + o.value(QStringLiteral("ref")).toString());
            ref = o.value(QStringLiteral("ref"));
            value = o.value(QStringLiteral("value"));
            style = o.value(QStringLiteral("style"));
            name = o.value(QStringLiteral("name"));
        }
        const QString where = ws.Name() + u'!' + ref.toString();
        const CellRange range = RangeOf(ref.toString(), where);
        // Widened before multiplying; B2:D4 lays out 9 cells.
        LayOut(static_cast<long long>(range.last.row - range.first.row + 1) *
                   (range.last.col - range.first.col + 1),
               QStringLiteral("cells"), where);
        if (!style.isUndefined() && !style.isNull())
            ws.SetStyle(range, Resolve(style, where));
        const int row = range.first.row, col = range.first.col;
        try {
            if (value.isString())
                ws.Enter(row, col, value.toString());
            else if (value.isDouble())
                ws.SetNumber(row, col, value.toDouble());
            else if (value.isBool())
                ws.SetBool(row, col, value.toBool());
            else if (!value.isUndefined() && !value.isNull())
                Fail(QStringLiteral("a value is a text, a number or true/false at %1").arg(where));
        } catch (const rt::RuntimeError& e) {
            // A refusal from the workbook while entering the value gets the cell's address
            // appended.
            Fail(e.Description() + QStringLiteral(" at ") + where);
        }
        if (name.isString())
            ws.DefineName(name.toString(), range);
    }

    // Keys left out reset header and footer to empty, scale to 100, the fit counts to 0, and
    // centring and gridlines to false; margins keep their current values when absent.
    void SetPage(Worksheet& ws, const QJsonObject& o) {
        const QString where = ws.Name() + QStringLiteral(" page");
        Keys(o,
             {"orientation", "paper", "margins", "header", "footer", "scale", "fitWidth", "fitHeight",
              "center", "gridlines", "printArea", "repeatRows", "breaks"},
             where);
        PageSetup& page = ws.Page();
        const QString orientation =
            o.value(QStringLiteral("orientation")).toString(QStringLiteral("portrait"));
        if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
            Fail(QStringLiteral("orientation is portrait or landscape at %1").arg(where));
        page.orientation =
            orientation == QLatin1String("landscape") ? Orientation::Landscape : Orientation::Portrait;
        const QString paper = o.value(QStringLiteral("paper")).toString(QStringLiteral("A4"));
        if (paper != QLatin1String("A4") && paper != QLatin1String("letter"))
            Fail(QStringLiteral("paper is A4 or letter at %1").arg(where));
        // Paper code 9 for A4, 1 for letter.
        page.paper = paper == QLatin1String("A4") ? 9 : 1;
        if (o.contains(QStringLiteral("margins"))) {
            const QJsonObject m = o.value(QStringLiteral("margins")).toObject();
            Keys(m, {"left", "right", "top", "bottom", "header", "footer"},
                 where + QStringLiteral(" margins"));
            page.leftMargin = m.value(QStringLiteral("left")).toDouble(page.leftMargin);
            page.rightMargin = m.value(QStringLiteral("right")).toDouble(page.rightMargin);
            page.topMargin = m.value(QStringLiteral("top")).toDouble(page.topMargin);
            page.bottomMargin = m.value(QStringLiteral("bottom")).toDouble(page.bottomMargin);
            page.headerMargin = m.value(QStringLiteral("header")).toDouble(page.headerMargin);
            page.footerMargin = m.value(QStringLiteral("footer")).toDouble(page.footerMargin);
        }
        page.header = o.value(QStringLiteral("header")).toString();
        page.footer = o.value(QStringLiteral("footer")).toString();
        page.scale = o.value(QStringLiteral("scale")).toInt(100);
        page.fitWidth = o.value(QStringLiteral("fitWidth")).toInt(0);
        page.fitHeight = o.value(QStringLiteral("fitHeight")).toInt(0);
        page.centerHorizontally = o.value(QStringLiteral("center")).toBool(false);
        page.gridlines = o.value(QStringLiteral("gridlines")).toBool(false);
        if (o.contains(QStringLiteral("printArea")))
            page.printArea = RangeOf(o.value(QStringLiteral("printArea")).toString(), where);
        if (o.contains(QStringLiteral("repeatRows"))) {
            // Repeated rows take a row span, "1" or "1:3".
            const auto [first, last] = Span(o.value(QStringLiteral("repeatRows")).toString(), false, where);
            page.repeatFirstRow = first;
            page.repeatLastRow = last;
        }
        // Each entry is the row number of a manual page break.
        for (const QJsonValue& b : o.value(QStringLiteral("breaks")).toArray())
            ws.SetPageBreak(b.toInt(), PageBreak::Manual);
    }

    // The file a failure is reported against, moved to each file as it is read.
    QString file_;
    std::map<QString, QJsonValue> styleDefs_;
    QStringList expanding_; // the named styles being worked out, outermost first
    // Steps taken by the current Apply, bounded by kMaxStyleSteps.
    int steps_ = 0;
    // Steps taken by every Apply of the template, bounded by kMaxTemplateStyleSteps.
    int allSteps_ = 0;
    long long laidOut_ = 0; // cells, rows and columns laid out by the template's blocks and spans
    std::map<QString, CellStyle> resolved_; // emptied whenever the styles change
};

} // namespace

bool TemplateError::Missing() const {
    return Number() == rt::errFileNotFound;
}

// A TemplateError passes through unchanged, and a 1004 without the "Template " prefix becomes one
// naming the file read when it arose. Any other runtime error, such as a file error, is rethrown
// as it is.
std::unique_ptr<Workbook> LoadTemplate(const QString& path) {
    Loader loader;
    try {
        return loader.Load(path);
    } catch (const TemplateError&) {
        throw;
    } catch (const rt::RuntimeError& e) {
        // The workbook's own refusals (a sheet name used twice, a bad name) are the template's fault.
        if (e.Number() == rt::errApplicationDefined &&
            !e.Description().startsWith(QStringLiteral("Template ")))
            loader.Fail(e.Description());
        throw;
    }
}

void RequireSheets(const Workbook& book, const QString& path, const QStringList& sheets) {
    for (const QString& name : sheets) {
        if (!book.FindSheet(name)) {
            const QString file = QDir::toNativeSeparators(path);
            const QString reason = QStringLiteral("it has no sheet \"%1\"").arg(name);
            throw TemplateError(rt::errApplicationDefined,
                                QStringLiteral("Template %1: %2").arg(file, reason), file, reason);
        }
    }
}

} // namespace wb
