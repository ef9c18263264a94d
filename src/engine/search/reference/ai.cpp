#include "engine/search/reference/ai.h"

#include <cstdlib>
#include <new>

#include "engine/board/pattern_table.h"
#include "engine/board/zobrist.h"
#include "engine/eval/cell_score.h"

namespace korvane {

AI::AI(uint32_t tableEntries) {
    if (firstEngine) {
        ruleValue = 0;
        buildPatternTables(0);
        buildFixedCellScore();
        buildCellScore();
        firstEngine = false;
    }
    if (!resizeHashTable(tableEntries)) throw std::bad_alloc();
    // The position was emptied when it was made: only the table's salt moves on, as a
    // new game moves it.
    clearHashTable();
}

void AI::resetGame() {
    clearPosition();
    clearHashTable();
}

bool AI::resizeHashTable(uint32_t entries) {
    HashTable table(static_cast<HashEntry*>(std::calloc(entries, sizeof(HashEntry))));
    if (!table) return false;
    hashTable = std::move(table);
    hashEntries = entries;
    hashMask = entries - 1;
    clearHashTable();
    return true;
}

// Clearing every slot would take time in proportion to the table (a quarter of a second
// for 1 GiB) at every search and new game; a new salt forgets them all at once. The
// salts follow a fixed sequence (splitmix64) and are never 0, so that zero-filled slots
// match no position either.
void AI::clearHashTable() {
    tableSalt = nextSalt(saltCounter);
}

}  // namespace korvane
