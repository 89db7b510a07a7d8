#pragma once
// "ashgrove store ...": shows and edits the save of a data folder for players and modders.
#include <ostream>
#include <string>
#include <vector>

namespace ashgrove {

// args are the words after "store", with --data-dir already taken out by the caller:
//   {"dump"}                every key as one JSON object: key-table keys first, in table
//                           order, decoded (arrays as lists, dates as ISO-8601, quests as
//                           objects, missing keys as the value the game would read), then every
//                           other stored key; a value that does not decode is shown as
//                           {"unreadable": <stored value>}
//   {"dump", "--raw"}       every stored key with its value exactly as stored
//   {"get", KEY}            the stored value as it is, on one line
//   {"set", KEY, VALUE}     writes VALUE as given and flushes: an integer for integer keys of
//                           the key table, a string for its text keys; any other key gets an
//                           integer when VALUE is one, else a string
// Keys of the protected store are read and written through its view. Returns 0 on success,
// 1 when the store or the key cannot be used (with one line on err), 2 for a usage error.
int RunStoreCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace ashgrove
