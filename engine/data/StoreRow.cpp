// Reading one raw row of a store file.
#include "engine/data/StoreRow.h"

#include <sqlite3.h>

namespace engine {

// Looks up one key in a store file over its own connection and records how SQLite holds the value,
// whatever the kind column claims. Read copies the kind, storage type and bytes into a StoreRow,
// and Describe words the first two for a message. A file that does not open, a failed query and an
// absent key all give nullopt, so a caller cannot tell them apart.
std::optional<StoreRow> StoreRow::Read(const std::filesystem::path& file, const std::string& key) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open usually still hands back a handle that has to be closed; closing null does
        // nothing.
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 1000);
    std::optional<StoreRow> row;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT kind, value FROM kv WHERE key = ?1", -1, &select, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(select) == SQLITE_ROW) {
            row.emplace();
            if (const auto* kind = sqlite3_column_text(select, 0))
                row->kind.assign(reinterpret_cast<const char*>(kind),
                                 static_cast<size_t>(sqlite3_column_bytes(select, 0)));
            // Asked before the value is fetched as text, since that call may convert it and leave
            // the reported type undefined.
            switch (sqlite3_column_type(select, 1)) {
                case SQLITE_INTEGER:
                    row->type = Type::Integer;
                    break;
                case SQLITE_FLOAT:
                    row->type = Type::Float;
                    break;
                case SQLITE_TEXT:
                    row->type = Type::Text;
                    break;
                case SQLITE_BLOB:
                    row->type = Type::Blob;
                    break;
                default:
                    row->type = Type::Null;
                    break;
            }
            // Numbers come out as SQLite writes them as text; text and blobs as their bytes.
            if (row->type == Type::Blob) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 1));
                // An empty blob comes back as a null pointer with length 0.
                row->value.assign(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(select, 1)));
            } else if (const auto* text = sqlite3_column_text(select, 1)) {
                row->value.assign(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(select, 1)));
            }
        }
    }
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
    return row;
}

std::string StoreRow::Describe() const {
    std::string shown;
    for (unsigned char c : kind.substr(0, 40)) shown += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    const char* held = type == Type::Integer ? "an integer"
                       : type == Type::Float ? "a floating-point number"
                       : type == Type::Text  ? "text"
                       : type == Type::Blob  ? "a blob"
                                             : "NULL";
    return "kind \"" + shown + "\" holding " + held;
}

}  // namespace engine
