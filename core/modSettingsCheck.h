#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace modSettingsCheck {

inline constexpr int32_t LOCALE_USER_DEFAULT = 0x0400;
inline constexpr int32_t LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr int32_t LOCALE_SLANGUAGE = 0x0002;

// True when the user's locale is English (United Kingdom); otherwise, with ShowMessage, explains that the
// program needs that setting. The caller ends the program on false.
bool CheckRegionalSettings(bool ShowMessage);

// The locale information item of that type for that locale; only the language name ("English (United
// Kingdom)") of the user's or system's default locale is known. Empty text for anything else.
QString GetLocaleString(int32_t LocaleID, int32_t LCType);

// The user's locale is the process locale (LANG / LC_ALL); tests may put another in its place.
void SetUserLocaleForTests(std::optional<QLocale> locale);

} // namespace modSettingsCheck
