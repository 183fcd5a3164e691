#pragma once

#include <QString>
#include <string>
#include <string_view>

// Stored text is single-byte Windows-1252; the screen speaks Unicode.
QString FromCp1252(std::string_view bytes);
// Characters without a Windows-1252 byte become '?'.
std::string ToCp1252(const QString& text);

// File names are bytes; the screen shows and takes them as UTF-8. A byte
// that is no part of a UTF-8 character shows as the replacement character.
QString FromFileName(std::string_view bytes);
std::string ToFileName(const QString& text);
