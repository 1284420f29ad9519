// The play records of the data folder: `<data folder>/play-records.jsonl`,
// one line of JSON per level played (LevelSim::PlayRecord), the newest last.
// They stay on the device: nothing sends them, and they are no analytics
// event. Deleting the file at any time loses nothing but the records.
//
// Bounded: once the file would pass `kMaxBytes`, the oldest records go until
// the rest fits in `kKeepBytes` (a few hundred plays).
//
// Written so that a crash cannot spoil what was written before: a record is
// one whole line appended with one write, and a file that must be cut down
// or mended is written beside it and then renamed over it. A line left
// unfinished by a crash during its write is dropped when the file is next
// mended or written. A file that cannot be read as records (a line that is
// not one) is reported on stderr when it is mended, set aside as
// `play-records.jsonl.broken` (replacing an earlier one) and begun anew; nothing else in the data folder is
// touched. Only a regular file is ever opened (engine/data/RegularFile.h), and no record is written while it
// would leave less free on the disk than the progress needs (engine::CacheFile::kKeepFree).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace App::Services {

class PlayRecordFile {
  public:
    static constexpr const char* kName = "play-records.jsonl";
    static constexpr const char* kBrokenSuffix = ".broken";
    static constexpr std::size_t kMaxBytes = 768 * 1024;
    static constexpr std::size_t kKeepBytes = 512 * 1024;

    // The records of the data folder `dataDir`.
    explicit PlayRecordFile(std::filesystem::path dataDir);

    const std::filesystem::path& Path() const { return _path; }

    // Appends one record (a line of JSON without its line break): one write
    // at the end, or the whole file written anew when it must be cut down or
    // its last line was left unfinished. Never throws: what goes wrong is
    // told on stderr (prefixed "game: ") and the record is dropped. True
    // when the record was written.
    bool Append(const std::string& line);
    // Reads the whole file and checks every record: a broken file is set
    // aside (with its message), an unfinished last line dropped. The level
    // screen does it as a level is prepared, so that the level's end only
    // appends. False when the file could not be read or mended.
    bool Mend();

    // The first line of `text` that is not a play record, as "line N: why";
    // empty when every line is one. A last line without its line break is
    // not counted: it is a write that was cut short.
    static std::string Check(const std::string& text);

  private:
    // Reads, mends and cuts down the file, adds `line` when there is one,
    // and writes the result beside it and renames it over it when it changed.
    bool Rewrite(const std::string* line);
    bool Replace(const std::string& text, std::string& error) const;
    bool EndsWithLineBreak(std::uintmax_t size) const;
    bool RoomFor(std::uintmax_t bytes) const;

    std::filesystem::path _path;
};

}  // namespace App::Services
