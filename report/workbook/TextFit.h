#pragma once

// How much room a text takes in print, in points, in the report's face (Arial, whose widths the common
// sans faces that stand in for it share), and how many lines it wraps to in a given width. Builders use it
// to size the rows of texts that wrap, since the spreadsheet does not size a row under merged cells.

#include <QString>

namespace wb {

class Worksheet;

// The width of a text set at fontPoints, bold or not.
double TextPoints(const QString& text, double fontPoints, bool bold = false);

// The lines a text takes when it wraps at blanks within room points, the spreadsheet's margin at each
// side of a cell left out; a word wider than the room takes a line of its own. Line feeds start lines.
int WrappedLines(const QString& text, double fontPoints, double roomPoints, bool bold = false);

// The height of a row that holds lines of text at fontPoints.
double LinesHeight(int lines, double fontPoints);

// A column's width in whole pixels (96 an inch) and in points, as the saved file lays it out; 0 for a
// hidden column.
int ColumnPixels(const Worksheet& ws, int col);
double ColumnPoints(const Worksheet& ws, int col);

// A text cell too long for the columns col to lastCol on one line wraps within them, joined when they are
// more than one, set at the top of a row made tall enough for its lines. False, and nothing changed, when
// the text fits on one line (it then runs on over empty cells as before).
bool WrapWithin(Worksheet& ws, int row, int col, int lastCol);

} // namespace wb
