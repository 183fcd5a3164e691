#pragma once

#include <QString>
#include <string>
#include <string_view>

// Stored text is single-byte Windows-1252; the screen speaks Unicode.
QString FromCp1252(std::string_view bytes);
// Characters without a Windows-1252 byte become '?'.
std::string ToCp1252(const QString& text);
