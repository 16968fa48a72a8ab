// Workbook::Save: the in-memory workbook written through libxlsxwriter.

#include "report/workbook/ImageInfo.h"
#include "report/workbook/Workbook.h"
#include "runtime/error/RuntimeError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <vector>

namespace wb {

namespace {

// The same workbook always gives the same bytes: the document says it was made at this moment.
const QDateTime kCreated(QDate(2001, 4, 6), QTime(0, 0), Qt::UTC);

// Maps the sheet's border lines to the writer's; None and any value not listed give no border.
uint8_t BorderStyle(BorderLine line) {
    switch (line) {
    case BorderLine::Thin:
        return LXW_BORDER_THIN;
    case BorderLine::Medium:
        return LXW_BORDER_MEDIUM;
    case BorderLine::Thick:
        return LXW_BORDER_THICK;
    case BorderLine::Double:
        return LXW_BORDER_DOUBLE;
    case BorderLine::Hair:
        return LXW_BORDER_HAIR;
    case BorderLine::Dotted:
        return LXW_BORDER_DOTTED;
    case BorderLine::Dashed:
        return LXW_BORDER_DASHED;
    default:
        return LXW_BORDER_NONE;
    }
}

// Keeps the texts handed to libxlsxwriter alive until the file is closed.
class Writer {
public:
    // Holds the workbook's default font so Format can fill it into cells that name none.
    Writer(lxw_workbook* book, const CellStyle& defaultFont) : book_(book), defaultFont_(defaultFont) {}

    // Each call keeps its own copy of the UTF-8 bytes for the writer to point at until the file is
    // closed; a text written twice is stored twice.
    const char* Utf8(const QString& text) {
        texts_.push_back(text.toUtf8());
        return texts_.back().constData();
    }

    // A cell's format; a cell that names no font takes the workbook's default one.
    lxw_format* Format(const std::optional<CellStyle>& style) {
        // Fills the default face and size into any style that leaves them empty or at zero, so a
        // style naming only bold still prints in the template's face.
        CellStyle s = style.value_or(CellStyle{});
        if (s.fontName.isEmpty())
            s.fontName = defaultFont_.fontName;
        if (s.fontSize <= 0)
            s.fontSize = defaultFont_.fontSize;
        // Only an unstyled cell with no default font set gets no format and falls back to the
        // Normal style; once a default font is set, even unstyled cells get a format.
        if (!style && s == CellStyle{})
            return nullptr;
        // Styles with the same Key share one writer format, made on first use and looked up
        // afterwards.
        const QString key = s.Key();
        if (auto it = formats_.find(key); it != formats_.end())
            return it->second;
        lxw_format* f = workbook_add_format(book_);
        if (!s.numberFormat.isEmpty())
            format_set_num_format(f, Utf8(s.numberFormat));
        if (!s.fontName.isEmpty())
            format_set_font_name(f, Utf8(s.fontName));
        if (s.fontSize > 0)
            format_set_font_size(f, s.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.fontColor)
            format_set_font_color(f, *s.fontColor);
        // A fill is written as a solid pattern whose background color is the fill color.
        if (s.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, *s.fill);
        }
        // Any other hAlign leaves the writer's default horizontal alignment.
        switch (s.hAlign) {
        case HAlign::Left:
            format_set_align(f, LXW_ALIGN_LEFT);
            break;
        case HAlign::Center:
            format_set_align(f, LXW_ALIGN_CENTER);
            break;
        case HAlign::Right:
            format_set_align(f, LXW_ALIGN_RIGHT);
            break;
        case HAlign::CenterAcross:
            format_set_align(f, LXW_ALIGN_CENTER_ACROSS);
            break;
        default:
            break;
        }
        // Vertical alignment goes through the same call as horizontal; any vAlign other than these
        // two sets nothing.
        if (s.vAlign == VAlign::Center)
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        else if (s.vAlign == VAlign::Top)
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (s.wrap)
            format_set_text_wrap(f);
        if (s.indent > 0)
            format_set_indent(f, static_cast<uint8_t>(s.indent));
        // Sets one side's line and color; a side with no line is skipped, and a color of 0 keeps
        // the writer's own border color.
        auto side = [&](const Border& b, void (*setStyle)(lxw_format*, uint8_t),
                        void (*setColor)(lxw_format*, lxw_color_t)) {
            if (b.line == BorderLine::None)
                return;
            setStyle(f, BorderStyle(b.line));
            if (b.color != 0)
                setColor(f, b.color);
        };
        side(s.top, format_set_top, format_set_top_color);
        side(s.bottom, format_set_bottom, format_set_bottom_color);
        side(s.left, format_set_left, format_set_left_color);
        side(s.right, format_set_right, format_set_right_color);
        formats_[key] = f;
        return f;
    }

private:
    lxw_workbook* book_;
    CellStyle defaultFont_;
    std::vector<QByteArray> texts_;
    std::map<QString, lxw_format*> formats_;
};

// Wraps a sheet name in apostrophes for use in a reference, doubling any inside: Bob's becomes
// 'Bob''s'.
QString Quoted(const QString& sheet) {
    QString q = sheet;
    q.replace(QStringLiteral("'"), QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// Turns a writer failure into a path/file access run-time error whose text starts with what,
// naming the sheet or name being written.
void Check(lxw_error error, const QString& what) {
    if (error != LXW_NO_ERROR)
        throw rt::RuntimeError(rt::errPathFileAccess,
                               what + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(error)));
}

// Writes one sheet's column and row looks, merges, cells, comments, pictures, defined names, page
// setup, page breaks and selection; every writer failure raises through Check with the sheet's
// name.
void WriteSheet(Writer& w, lxw_workbook* book, lxw_worksheet* ws, Worksheet& sheet) {
    const QString where = sheet.Name();
    // A column needs writing when it has a width or is hidden; the set yields each such column
    // once, in order, written with both its width and its hidden state.
    std::set<int> columnsWithLooks;
    for (const auto& [col, width] : sheet.ColumnWidths())
        columnsWithLooks.insert(col);
    for (int col : sheet.HiddenColumns())
        columnsWithLooks.insert(col);
    for (int col : columnsWithLooks) {
        lxw_row_col_options options{};
        options.hidden = sheet.ColumnHidden(col) ? 1 : 0;
        // The writer counts rows and columns from 0 and the sheet counts from 1, so every index
        // passed here is one less.
        const auto c = static_cast<lxw_col_t>(col - 1);
        Check(worksheet_set_column_opt(ws, c, c, sheet.ColumnWidth(col), nullptr, &options), where);
    }

    std::set<int> rowsWithLooks;
    for (const auto& [row, h] : sheet.RowHeights())
        rowsWithLooks.insert(row);
    for (int row : sheet.HiddenRows())
        rowsWithLooks.insert(row);
    for (int row : rowsWithLooks) {
        lxw_row_col_options options{};
        options.hidden = sheet.RowHidden(row) ? 1 : 0;
        Check(worksheet_set_row_opt(ws, row - 1, sheet.RowHeight(row), nullptr, &options), where);
    }

    // A merge takes the first cell's contents and looks; its contents are written over the
    // merge's own.
    for (const CellRange& m : sheet.Merges()) {
        const auto* first = [&]() -> const Worksheet::Cell* {
            const auto row = sheet.Cells().find(m.first.row);
            if (row == sheet.Cells().end())
                return nullptr;
            const auto cell = row->second.find(m.first.col);
            return cell == row->second.end() ? nullptr : &cell->second;
        }();
        // The range gets empty text in the first cell's format, or no format when that cell is
        // missing or unstyled.
        Check(worksheet_merge_range(ws, m.first.row - 1, static_cast<lxw_col_t>(m.first.col - 1),
                                    m.last.row - 1, static_cast<lxw_col_t>(m.last.col - 1), "",
                                    w.Format(first ? first->style : std::nullopt)),
              where);
    }
    for (const auto& [row, cells] : sheet.Cells()) {
        for (const auto& [col, cell] : cells) {
            const lxw_row_t r = row - 1;
            const lxw_col_t c = static_cast<lxw_col_t>(col - 1);
            lxw_format* f = w.Format(cell.style);
            // A formula cell is written with its value computed now, stored in the file as the
            // formula's result.
            if (!cell.formula.isEmpty()) {
                const CellValue v = sheet.Value(row, col);
                const char* formula = w.Utf8(cell.formula);
                switch (v.kind) {
                case CellValue::Kind::Number:
                    Check(worksheet_write_formula_num(ws, r, c, formula, f, v.number), where);
                    break;
                case CellValue::Kind::Bool:
                    // A truth value result is stored as the number 1 or 0, and an empty result as
                    // 0.
                    Check(worksheet_write_formula_num(ws, r, c, formula, f, v.truth ? 1 : 0), where);
                    break;
                case CellValue::Kind::Empty:
                    Check(worksheet_write_formula_num(ws, r, c, formula, f, 0), where);
                    break;
                default:
                    // Text and error results go in as the result string.
                    Check(worksheet_write_formula_str(ws, r, c, formula, f, w.Utf8(v.text)), where);
                    break;
                }
                // Skips the plain value write below, which would overwrite the formula.
                continue;
            }
            switch (cell.value.kind) {
            case CellValue::Kind::Number:
                Check(worksheet_write_number(ws, r, c, cell.value.number, f), where);
                break;
            case CellValue::Kind::Text:
            // An error value is written as an ordinary string of its text, such as #REF!.
            case CellValue::Kind::Error:
                Check(worksheet_write_string(ws, r, c, w.Utf8(cell.value.text), f), where);
                break;
            case CellValue::Kind::Bool:
                Check(worksheet_write_boolean(ws, r, c, cell.value.truth, f), where);
                break;
            case CellValue::Kind::Empty:
                // An empty cell is written only when it has a style, as a blank that keeps its
                // looks.
                if (cell.style)
                    Check(worksheet_write_blank(ws, r, c, f), where);
                break;
            }
        }
    }

    for (const auto& [at, comment] : sheet.Comments()) {
        lxw_comment_options options{};
        options.visible = comment->visible ? LXW_COMMENT_DISPLAY_VISIBLE : LXW_COMMENT_DISPLAY_HIDDEN;
        // Comment sizes are held in points and scaled by 4/3 to pixels, rounded to the nearest:
        // 150 becomes 200.
        options.width = static_cast<uint16_t>(comment->width * 4 / 3 + 0.5);
        options.height = static_cast<uint16_t>(comment->height * 4 / 3 + 0.5);
        options.font_size = comment->fontSize;
        // Every comment carries the same fixed author text.
        options.author = const_cast<char*>(w.Utf8(QStringLiteral("Torvane")));
        Check(worksheet_write_comment_opt(ws, at.row - 1, static_cast<lxw_col_t>(at.col - 1),
                                          w.Utf8(comment->text), &options),
              where);
    }

    for (const Picture& p : sheet.Pictures()) {
        const auto info = ReadImageInfo(p.data);
        // A picture whose format ReadImageInfo cannot read is left out instead of failing the
        // save.
        if (!info)
            continue;
        lxw_image_options options{};
        options.x_offset = static_cast<int32_t>(p.xOffset * 4 / 3);
        options.y_offset = static_cast<int32_t>(p.yOffset * 4 / 3);
        // The writer sizes a picture by its own pixels at its resolution; scale that to the points asked.
        options.x_scale = (p.width * 4 / 3) / (info->width * 96.0 / info->xDpi);
        options.y_scale = (p.height * 4 / 3) / (info->height * 96.0 / info->yDpi);
        // The picture moves with its cells but keeps its size when rows or columns are resized.
        options.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
        if (!p.description.isEmpty())
            options.description = const_cast<char*>(w.Utf8(p.description));
        Check(worksheet_insert_image_buffer_opt(ws, p.row - 1, static_cast<lxw_col_t>(p.col - 1),
                                                reinterpret_cast<const unsigned char*>(p.data.constData()),
                                                static_cast<size_t>(p.data.size()), &options),
              where);
    }

    // Each name is defined in the 'Sheet'!name form, local to its sheet, and refers to absolute
    // cells: a block from A1 to C5 on Totals gives ='Totals'!$A$1:$C$5, and a single cell just
    // $A$1.
    for (const QString& name : sheet.Names()) {
        const CellRange range = sheet.Range(name);
        QString ref = Quoted(sheet.Name()) + QStringLiteral("!$") + ColumnLetters(range.first.col) + u'$' +
                      QString::number(range.first.row);
        if (!(range.first == range.last))
            ref +=
                QStringLiteral(":$") + ColumnLetters(range.last.col) + u'$' + QString::number(range.last.row);
        Check(workbook_define_name(book, w.Utf8(Quoted(sheet.Name()) + u'!' + name), w.Utf8(u'=' + ref)),
              where + QStringLiteral(" name ") + name);
    }

    const PageSetup& page = sheet.Page();
    if (page.orientation == Orientation::Landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    // The paper number is passed to the writer as stored.
    worksheet_set_paper(ws, static_cast<uint8_t>(page.paper));
    worksheet_set_margins(ws, page.leftMargin, page.rightMargin, page.topMargin, page.bottomMargin);
    if (!page.header.isEmpty()) {
        lxw_header_footer_options options{};
        options.margin = page.headerMargin;
        Check(worksheet_set_header_opt(ws, w.Utf8(page.header), &options), where);
    }
    if (!page.footer.isEmpty()) {
        lxw_header_footer_options options{};
        options.margin = page.footerMargin;
        Check(worksheet_set_footer_opt(ws, w.Utf8(page.footer), &options), where);
    }
    // Fitting to pages takes precedence over a print scale, and a scale of 100 is not written at
    // all.
    if (page.fitWidth > 0 || page.fitHeight > 0)
        worksheet_fit_to_pages(ws, static_cast<uint16_t>(page.fitWidth),
                               static_cast<uint16_t>(page.fitHeight));
    else if (page.scale != 100)
        worksheet_set_print_scale(ws, static_cast<uint16_t>(page.scale));
    if (page.centerHorizontally)
        worksheet_center_horizontally(ws);
    if (page.gridlines)
        worksheet_gridlines(ws, LXW_SHOW_ALL_GRIDLINES);
    if (page.printArea)
        Check(worksheet_print_area(
                  ws, page.printArea->first.row - 1, static_cast<lxw_col_t>(page.printArea->first.col - 1),
                  page.printArea->last.row - 1, static_cast<lxw_col_t>(page.printArea->last.col - 1)),
              where);
    // The last repeated row is never taken above the first: a first of 2 and a last of 0 repeat
    // row 2 alone.
    if (page.repeatFirstRow > 0)
        Check(worksheet_repeat_rows(ws, page.repeatFirstRow - 1,
                                    std::max(page.repeatFirstRow, page.repeatLastRow) - 1),
              where);
    if (page.repeatFirstColumn > 0)
        Check(worksheet_repeat_columns(
                  ws, static_cast<lxw_col_t>(page.repeatFirstColumn - 1),
                  static_cast<lxw_col_t>(std::max(page.repeatFirstColumn, page.repeatLastColumn) - 1)),
              where);
    if (!page.columnBreaks.empty()) {
        // As for rows: a break left of column n is n - 1, and the list ends with 0.
        std::vector<lxw_col_t> list;
        for (int col : page.columnBreaks)
            list.push_back(static_cast<lxw_col_t>(col - 1));
        list.push_back(0);
        Check(worksheet_set_v_pagebreaks(ws, list.data()), where);
    }
    const std::vector<int> breaks = sheet.ManualBreaks();
    if (!breaks.empty()) {
        // The writer's list ends with 0 and counts rows from 0: a break above row n is n - 1.
        auto* list = new lxw_row_t[breaks.size() + 1];
        for (size_t i = 0; i < breaks.size(); ++i)
            list[i] = static_cast<lxw_row_t>(breaks[i] - 1);
        list[breaks.size()] = 0;
        const lxw_error e = worksheet_set_h_pagebreaks(ws, list);
        delete[] list;
        Check(e, where);
    }
    const Selection& sel = sheet.CurrentSelection();
    // A whole-row selection spans every column; otherwise the selection is the single cell at
    // firstRow and col.
    if (sel.wholeRows)
        worksheet_set_selection(ws, sel.firstRow - 1, 0, sel.lastRow - 1, LXW_COL_MAX - 1);
    else
        worksheet_set_selection(ws, sel.firstRow - 1, static_cast<lxw_col_t>(sel.col - 1), sel.firstRow - 1,
                                static_cast<lxw_col_t>(sel.col - 1));
}

} // namespace

// Builds the file under path with .part appended and replaces path with it only after the writer
// has closed it without error, so a failed save leaves no half-written file at path.
void Workbook::Save(const QString& path) const {
    if (sheets_.empty())
        throw rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("A workbook needs at least one sheet"));
    const QString partial = path + QStringLiteral(".part");
    // Removes a leftover .part file so the writer starts from nothing.
    QFile::remove(partial);
    // The name is encoded for the file system because the writer takes a byte string.
    const QByteArray partialName = QFile::encodeName(partial);
    lxw_workbook* book = workbook_new(partialName.constData());
    if (!book)
        throw rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("Cannot write ") + path);
    Writer w(book, defaultFont_);
    // The workbook's Normal style is its first format: in the template's face, it serves the page headers
    // and footers, which name no font of their own, and any cell without a format.
    if (lxw_format* normal = STAILQ_FIRST(book->formats)) {
        if (!defaultFont_.fontName.isEmpty())
            format_set_font_name(normal, w.Utf8(defaultFont_.fontName));
        if (defaultFont_.fontSize > 0)
            format_set_font_size(normal, defaultFont_.fontSize);
    }
    // Any exception from here on closes the writer, deletes the partial file and is rethrown.
    try {
        lxw_doc_properties properties{};
        properties.created = static_cast<time_t>(kCreated.toSecsSinceEpoch());
        workbook_set_properties(book, &properties);

        // The sheet shown first must be visible: the active one, else the first visible one.
        const Worksheet* shown = active_ && active_->Visible() ? active_ : nullptr;
        // Checked before any sheet is written, so a workbook whose sheets are all hidden fails at
        // once.
        for (const auto& sheet : sheets_)
            if (!shown && sheet->Visible())
                shown = sheet.get();
        if (!shown)
            throw rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("A workbook needs a visible sheet"));

        // Sheets are added in the workbook's order, each written in full before its visibility is
        // set.
        for (const auto& sheet : sheets_) {
            lxw_worksheet* ws = workbook_add_worksheet(book, w.Utf8(sheet->Name()));
            if (!ws)
                throw rt::RuntimeError(rt::errPathFileAccess,
                                       QStringLiteral("Cannot add sheet ") + sheet->Name());
            WriteSheet(w, book, ws, *sheet);
            // The shown sheet is visible by its choice above, so it is activated and never hidden.
            if (sheet.get() == shown)
                worksheet_activate(ws);
            else if (!sheet->Visible())
                worksheet_hide(ws);
        }
    } catch (...) {
        workbook_close(book);
        QFile::remove(partial);
        throw;
    }
    // Closing is where the writer assembles and writes the file, so its result is checked on its
    // own.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(partial);
        throw rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("Cannot write ") + path +
                                                          QStringLiteral(": ") +
                                                          QString::fromUtf8(lxw_strerror(closed)));
    }
    // QFile::rename does not replace an existing file, so any file already at path is removed
    // first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("Cannot write ") + path);
    }
}

} // namespace wb
