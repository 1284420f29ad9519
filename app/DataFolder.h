// The player's data folder: where the store, the logs and the made-once
// pictures and sounds live when no --data-dir is given. On the desktop it is
// one folder named after the game in the user's data home
// (~/.local/share/PairHunt/ on Linux). Earlier versions kept it one level
// deeper, in a folder of the same name inside it (PairHunt/PairHunt/); that
// folder's contents are moved up once, before anything opens the store.
//
// The move is safe to cut short at any point: the old folder is first
// renamed, in one step, to a hidden folder beside what it holds
// (".moving-old-data"), and its entries are then renamed up one by one; a
// later start finishes a move it finds under way. An entry that exists in
// both places is never overwritten: the old one stays in "PairHunt-old-data"
// and the move says so.
#pragma once

#include <filesystem>
#include <string>

namespace App {

// The user's data folder (made if missing), or ./pairhunt-data when the
// platform has none; the old folder's contents moved into it first.
std::filesystem::path UserDataFolder();

// Moves the contents of `folder`/PairHunt (an older version's data folder)
// up into `folder`, finishing a move cut short before. Returns what a player
// should read about it (empty when there was nothing to move).
std::string MoveOldDataFolder(const std::filesystem::path& folder);

}  // namespace App
