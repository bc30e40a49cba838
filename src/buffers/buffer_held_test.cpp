// Buffers deleted by game code in the middle of a built-in that holds them: the text argument's toString deletes
// the buffer the call was given, and may make another, which takes the freed handle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "buffers/testing/buffer_calls.h"
#include "core/testing/raised_errors.h"
#include "files/async_request.h"
#include "files/testing/temp_sandbox.h"
#include "core/testing/to_string_struct.h"

using buffer_testing::Arg;
using buffer_testing::BufferCall;
using buffer_testing::Number;
using buffer_testing::Real;
using core_testing::ToStringStruct;

namespace buffer_held_test {

constexpr int kSize = 8;
constexpr double kNothing = std::numeric_limits<double>::quiet_NaN();

// What a new fixed buffer of kSize bytes holds and where it stands.
struct BufferState {
    std::string bytes;
    int64_t position;
    int64_t usedSize;
    bool operator==(const BufferState&) const = default;
};

BufferState StateOf(int handle) {
    const IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) return BufferState{"<none>", -1, -1};
    return BufferState{std::string(reinterpret_cast<const char*>(buffer->data), static_cast<size_t>(buffer->size)),
                       buffer->position, buffer->usedSize};
}

class BufferHeldTest : public testing::Test {
protected:
    void TearDown() override {
        AsyncRequests_Clear();
        Buffer_FreeAll();
    }

    std::string Saved(const std::string& name) const { return TempSandbox::Read(sandbox.SaveFolder() + name); }

    TempSandbox sandbox;
    RaisedErrors errors;
};

// Each built-in that takes a buffer and then reads a text. Its text deletes the buffer (and, the second time, makes
// another under the handle): the call neither touches freed memory nor writes into the new buffer, saves nothing
// of the deleted one, and answers as for a missing buffer.
TEST_F(BufferHeldTest, ABufferDeletedByATextArgumentsToStringIsLeftAloneAndItsSuccessorIsAsMade) {
    const struct {
        const char* builtin;
        const char* text;  // what the struct's toString gives
        std::function<buffer_testing::Result(int b, const TaggedValue& s)> call;
        double answer;  // what the call answers for a missing buffer; NaN: nothing
    } cases[] = {
        {"buffer_save", "out.bin", [](int b, const TaggedValue& s) { return BufferCall("buffer_save", {b, s}); }, 0},
        {"buffer_save_ext", "out.bin",
         [](int b, const TaggedValue& s) { return BufferCall("buffer_save_ext", {b, s, 0, kSize}); }, kNothing},
        {"buffer_load_ext", "in.bin",
         [](int b, const TaggedValue& s) { return BufferCall("buffer_load_ext", {b, s, 0}); }, kNothing},
        {"buffer_load_partial", "in.bin",
         [](int b, const TaggedValue& s) { return BufferCall("buffer_load_partial", {b, s, 0, kSize, 0}); }, kNothing},
        {"buffer_base64_decode_ext", "QUJD",
         [](int b, const TaggedValue& s) { return BufferCall("buffer_base64_decode_ext", {b, s, 0}); }, kNothing},
        {"buffer_write", "text",
         [](int b, const TaggedValue& s) { return BufferCall("buffer_write", {b, eBuffer_String, s}); }, -1},
        {"buffer_poke", "text",
         [](int b, const TaggedValue& s) { return BufferCall("buffer_poke", {b, 0, eBuffer_String, s}); }, kNothing},
        {"buffer_fill", "text",
         [](int b, const TaggedValue& s) { return BufferCall("buffer_fill", {b, 0, eBuffer_Text, s, kSize}); },
         kNothing},
        {"buffer_save_async", "out.bin",
         [](int b, const TaggedValue& s) {
             buffer_testing::Result answer = BufferCall("buffer_save_async", {b, s, 0, kSize});
             AsyncRequests_Deliver();
             return answer;
         },
         -1},
    };
    sandbox.PutSaveFile("in.bin", "loaded!!");
    const BufferState asMade = StateOf(Number(BufferCall("buffer_create", {kSize, eBuffer_Fixed, 1})));
    Buffer_FreeAll();
    for (const auto& c : cases) {
        for (const bool makeAnother : {false, true}) {
            SCOPED_TRACE(std::string(c.builtin) + (makeAnother ? ", another made" : ""));
            const int b = Number(BufferCall("buffer_create", {kSize, eBuffer_Fixed, 1}));
            BufferCall("buffer_fill", {b, 0, eBuffer_U8, 'x', kSize});
            int made = -1;
            const ToStringStruct s(c.text, [&] {
                BufferCall("buffer_delete", {b});
                if (makeAnother) made = Number(BufferCall("buffer_create", {kSize, eBuffer_Fixed, 1}));
            });
            const buffer_testing::Result answer = c.call(b, s.value);
            if (std::isnan(c.answer)) {
                EXPECT_EQ(answer.v.kind, VALUE_UNDEFINED);
            } else {
                EXPECT_EQ(Real(answer), c.answer);
            }
            EXPECT_EQ(Saved("out.bin"), "<missing>");
            EXPECT_EQ(Saved("default/out.bin"), "<missing>");
            if (makeAnother) {
                ASSERT_EQ(made, b);
                EXPECT_TRUE(StateOf(made) == asMade) << StateOf(made).bytes;
            } else {
                EXPECT_EQ(Buffer_Get(b), nullptr);
            }
            Buffer_FreeAll();
        }
    }
}

}  // namespace buffer_held_test
