#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "catalog/record.h"

// A zip archive of these files (name and bytes), as libzip writes it.
std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& files);

// A file's bytes as they are on disk; empty when there is no file.
std::string ReadBytes(const std::filesystem::path& path);
// Replaces the file's bytes (creating it) with exactly `bytes`.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// A record as it is stored.
std::string RecordBytes(const CatalogRecord& r);
// A catalog file holding these records in this order.
std::string CatalogBytes(std::initializer_list<CatalogRecord> records);
std::string CatalogBytes(const std::vector<CatalogRecord>& records);
// The whole records in a catalog file's bytes, a short tail left out.
std::vector<CatalogRecord> CatalogRecords(const std::string& bytes);
// One entry of a description file: the text padded with blanks to 15.
std::string DescriptionEntry(const std::string& text);
// A catalog of `count` records in key order, "Film 00000" on, all from 2000.
std::string FilmCatalog(long count);
