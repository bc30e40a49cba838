// The transcript of a start: what is said while a start is watched, up to the limit, and nothing outside a watch.
#include "platform/start_transcript.h"

#include <gtest/gtest.h>

#include <string>

namespace start_transcript_test {

using namespace platform;

TEST(StartTranscript, KeepsWhatIsSaidWhileAStartIsWatchedUpToItsLimit) {
    StartTranscript_Add("before\n");
    StartTranscript_Begin();
    StartTranscript_Add("Damaged game data: the file holds only 0 bytes\n");
    StartTranscript_Add("Failed to load the game\n");
    EXPECT_EQ(StartTranscript_End(), "Damaged game data: the file holds only 0 bytes\nFailed to load the game\n");
    StartTranscript_Add("after\n");

    StartTranscript_Begin();
    EXPECT_EQ(StartTranscript_End(), "");

    const std::string line(1000, 'x');
    StartTranscript_Begin();
    for (size_t said = 0; said <= kStartTranscriptLimit; said += line.size()) StartTranscript_Add(line.c_str());
    const std::string kept = StartTranscript_End();
    EXPECT_EQ(kept.size(), kStartTranscriptLimit);
    EXPECT_EQ(kept.find_first_not_of('x'), std::string::npos);
}

}  // namespace start_transcript_test
