#pragma once

// Cuts of a text that fall between characters as a reader counts them: an emoji, or a letter with its
// accents, is one character however many UTF-16 units it takes. A cut inside one leaves half a character,
// which is stored and shown as "?".

#include <QString>

namespace rt {

qsizetype CharacterCount(const QString& text);
// The first count characters, or the whole of a shorter text.
QString LeadingCharacters(const QString& text, qsizetype count);
// The last count characters, or the whole of a shorter text.
QString TrailingCharacters(const QString& text, qsizetype count);
// The longest start of the text that takes at most units UTF-16 units; only the text's first units + 2
// units are looked at, so a text of any length is cut quickly.
QString LeadingUnits(const QString& text, qsizetype units);

} // namespace rt
