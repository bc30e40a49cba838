/*
 * Builds one locale object and shares it for the program's life, never freeing it.
 */
#include "core/user_locale.h"

locale_t User_Locale() {
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
        return made != nullptr ? made : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return locale;
}
