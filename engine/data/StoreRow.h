// One row of a key-value store file as it stands on the disk, read past the
// store itself. The store loads only the rows it writes (a kind of "string",
// "int" or "float" holding a value of that kind) and passes over any other
// row as if it were absent; a caller that must not lose such a row (the
// saved progress, edited by hand or damaged) reads it here to report it and
// keep a copy before a save replaces it.
//
// The file is opened read-only and only for the call, so the store's own
// connection is not disturbed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class StoreRow {
  public:
    // How SQLite holds the value.
    enum class Type { Integer, Float, Text, Blob, Null };

    std::string kind;  // the row's kind column as written
    Type type = Type::Null;
    std::string value;  // the value as text (digits for a number, the bytes of text or a blob, "" for NULL)

    // The row of `key` in the store file, or nullopt when the file or the row
    // does not exist or cannot be read.
    static std::optional<StoreRow> Read(const std::filesystem::path& file, const std::string& key);
    // "kind \"int\" holding an integer", for messages; the kind is shown printable.
    std::string Describe() const;
};

}  // namespace engine
