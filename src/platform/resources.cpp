#include "platform/resources.h"

#include <cstring>

#include "resources/strings.h"

int LoadString(int id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::string_view text = StringText(id);
    std::size_t n = text.size() < static_cast<std::size_t>(size - 1)
                        ? text.size()
                        : static_cast<std::size_t>(size - 1);
    // An id without text gives an empty view with no bytes behind it.
    if (n > 0) std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
