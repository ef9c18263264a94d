/*
 * Answers from the book only when the rule is 0 and the book's move lands on a free cell; every
 * other case goes to the wrapped search.
 */
#include "engine/book/book_search.h"

#include "engine/search/pro/pro_search.h"

namespace korvane {

ScoredMove BookSearch::chooseMove(Position& position, const SearchSettings& settings) {
    if (settings.rule == 0) {
        const std::optional<ScoredMove> m = book.move(position);
        if (m && position.isFree(m->x, m->y)) return *m;
    }
    return search->chooseMove(position, settings);
}

std::unique_ptr<MoveSearch> bookedProSearch(AI& ai) {
    return std::make_unique<BookSearch>(proBook(), proSearch(ai));
}

}  // namespace korvane
