#include "core/modSettingsCheck.h"

#include "runtime/app/AppInfo.h"
#include "runtime/ui/MessageBox.h"

namespace modSettingsCheck {

namespace {

std::optional<QLocale>& LocaleOverride() {
    static std::optional<QLocale> locale;
    return locale;
}

QLocale UserLocale() {
    return LocaleOverride() ? *LocaleOverride() : QLocale::system();
}

// "English (United Kingdom)": the language, then the country in brackets when the locale names one.
QString LanguageName(const QLocale& locale) {
    const QString language = QLocale::languageToString(locale.language());
    if (locale.territory() == QLocale::AnyTerritory)
        return language;
    return language + QStringLiteral(" (") + QLocale::territoryToString(locale.territory()) +
           QLatin1Char(')');
}

} // namespace

bool CheckRegionalSettings(bool ShowMessage) {
    const QString name = GetLocaleString(LOCALE_USER_DEFAULT, LOCALE_SLANGUAGE);
    if (name == QLatin1String("English (British)") || name == QLatin1String("English (United Kingdom)"))
        return true;
    if (ShowMessage) {
        const QString crlf = QStringLiteral("\r\n");
        rt::ui::MsgBox(
            QStringLiteral("Your regional settings are currently set to; ") + name + QStringLiteral(". ") +
                crlf + rt::ProductName() +
                QStringLiteral(" requires that the regional settings are set to 'English (United "
                               "Kingdom)' or English (British).") +
                crlf +
                // The desktop's language settings do not reach a program: its environment does.
                QStringLiteral("Please set a UK English locale before running the application, for "
                               "instance LANG=en_GB.UTF-8 (with LC_ALL unset or set the same)."),
            rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, QStringLiteral("Invalid Regional Settings"));
    }
    return false;
}

QString GetLocaleString(int32_t LocaleID, int32_t LCType) {
    if ((LocaleID != LOCALE_USER_DEFAULT && LocaleID != LOCALE_SYSTEM_DEFAULT) || LCType != LOCALE_SLANGUAGE)
        return QString();
    return LanguageName(UserLocale());
}

void SetUserLocaleForTests(std::optional<QLocale> locale) {
    LocaleOverride() = std::move(locale);
}

} // namespace modSettingsCheck
