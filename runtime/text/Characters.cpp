#include "runtime/text/Characters.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace rt {

namespace {

// Where each character starts, and the text's end last.
std::vector<qsizetype> CharacterStarts(const QString& text) {
    std::vector<qsizetype> starts{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        starts.push_back(at);
    return starts;
}

} // namespace

qsizetype CharacterCount(const QString& text) {
    return qsizetype(CharacterStarts(text).size()) - 1;
}

QString LeadingCharacters(const QString& text, qsizetype count) {
    const std::vector<qsizetype> starts = CharacterStarts(text);
    return text.left(starts[size_t(std::clamp<qsizetype>(count, 0, qsizetype(starts.size()) - 1))]);
}

QString TrailingCharacters(const QString& text, qsizetype count) {
    const std::vector<qsizetype> starts = CharacterStarts(text);
    const qsizetype characters = qsizetype(starts.size()) - 1;
    return text.mid(starts[size_t(characters - std::clamp<qsizetype>(count, 0, characters))]);
}

QString LeadingUnits(const QString& text, qsizetype units) {
    if (text.size() <= units)
        return text;
    units = std::max<qsizetype>(units, 0);
    // Whether a character ends at the cut depends on what comes before it and on the one character after
    // it (two units at most), never on anything further.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.left(units + 2));
    finder.setPosition(units);
    return text.left(finder.isAtBoundary() ? units : std::max<qsizetype>(finder.toPreviousBoundary(), 0));
}

} // namespace rt
