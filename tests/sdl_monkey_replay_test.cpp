// A monkey run's recording plays through the game program itself: the
// headless replay ends in the scene hash the monkey's own run ended in.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/recording.h"
#include "temp_data_dir.h"
#include "tools/monkey/monkey.h"

// Plays two pairs of level and seed in this process, saves each recording to a file and runs the
// game binary on it, then looks for the same frame count and scene hash in what it prints. Each
// run has its own data folder, so progress saved by the first cannot change the second.
TEST(MonkeyReplay, TheGameReplaysAMonkeyRecordingToTheSameScene) {
    for (const auto& [level, seed] : {std::pair{21, 9u}, std::pair{43, 151u}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ScopedDataDir played, replayed;
        const monkey::RunOutcome run = monkey::Play(level, seed, 2500, played.dir);
        ASSERT_FALSE(run.problem) << run.problem->detail;
        const std::string file = replayed.File("monkey.txt");
        {
            // The inner block closes the file, so it is fully written before the program reads it.
            std::ofstream out(file, std::ios::binary);
            out << app::WriteRecording(run.recording);
        }
        const std::string command = std::string("\"") + SNACK_BINARY + "\" --headless --replay \"" + file +
                                    "\" --data-dir \"" + replayed.dir + "\" 2>&1";
        std::string output;
        // If the pipe cannot be opened, the output stays empty and both searches below fail.
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, pipe)) output += buf;
            EXPECT_EQ(pclose(pipe), 0) << output;
        }
        EXPECT_NE(output.find("ran " + std::to_string(run.framesRun) + " frames"), std::string::npos) << output;
        EXPECT_NE(output.find("scene hash " + run.sceneHash), std::string::npos) << output;
    }
}
