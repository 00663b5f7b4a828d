/*
 * Passes the text and length on unchanged to the native utilities.
 */
#include "game/services/Toast.h"

#include "game/services/NativeUtils.h"

namespace clackway {

void Toast::Show(std::string_view text, std::int32_t length) {
    NativeUtils::ShowToast(text, length);
}

}  // namespace clackway
