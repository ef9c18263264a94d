#include "tuning/self_play.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvane {
namespace {

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Short games in a folder of their own, from a list of three openings.
class SelfPlayRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("korvane-selfplay-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "openings.txt") << "0,0, 1,0, 1,3\n0,0, 1,1, 0,3\n"
                                               << "bad line 1\n-7,-7, 1,1, 7,7\n";
        options.openingFiles = {(folder / "openings.txt").string()};
        options.nodes = 300;
        options.threads = 2;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The file of a run to `games` games in `name`.
    std::string run(const std::string& name, int64_t games) {
        options.out = (folder / name).string();
        options.games = games;
        EXPECT_EQ(runSelfPlay(options, noStop, nullptr), games);
        return contents(options.out);
    }
    std::filesystem::path folder;
    SelfPlayOptions options;
    const std::atomic<bool> noStop{false};
};

TEST_F(SelfPlayRun, TheSeedAloneFixesTheGamesWhateverTheThreads) {
    const std::string twoThreads = run("a.txt", 3);
    options.threads = 1;
    EXPECT_EQ(run("b.txt", 3), twoThreads);
    std::istringstream in(twoThreads);
    const std::vector<RecordedGame> games = readGames(in, "a.txt");
    ASSERT_EQ(games.size(), 3u);
    for (const RecordedGame& g : games) {
        EXPECT_FALSE(g.moves.empty());
        EXPECT_FALSE(g.moves.front().searched);  // the random moves after the opening
    }
    options.seed = 2;
    EXPECT_NE(run("c.txt", 3), twoThreads);
}

// A run stopped (even in the middle of a line) and started again writes the file of a run
// never stopped; a file of other options is refused, not appended to.
TEST_F(SelfPlayRun, AResumedRunEqualsAnUninterruptedOne) {
    const std::string whole = run("whole.txt", 4);
    run("resumed.txt", 2);
    std::ofstream(options.out, std::ios::app) << "15 0 hh ih ii / jj+3";
    EXPECT_EQ(run("resumed.txt", 4), whole);
    options.seed = 7;
    options.games = 5;
    EXPECT_THROW(runSelfPlay(options, noStop, nullptr), SelfPlayError);
    EXPECT_EQ(contents(options.out), whole);
}

}  // namespace
}  // namespace korvane
