// Tagged text: a text with inline tags ("[c:red]", "[f:big]", "[n]", "[#]", "[speed:2]", "[tag:off]") split into
// words and tag records, laid out into the messages that fit a box's text area and queued on the box. A word record
// is ["word", x, y, colour, font, text] with x and y from the text area's top-left corner; a command record is
// [name, value]; a message is a list of both in reading order, owned by the box once it is queued.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

namespace kzl {
class Value;
}

// The fields of the records, and whether a record is a word record.
namespace tagged_text {
constexpr int kKind = 0;  // "word", or the command's name
constexpr int kCommandValue = 1;
constexpr int kWordX = 1;
constexpr int kWordY = 2;
constexpr int kWordColour = 3;
constexpr int kWordFont = 4;
constexpr int kWordText = 5;
bool IsWord(const kzl::Value& record);
}  // namespace tagged_text

// ctb_add_text(text) parses on the caller; ctb_add_text(target, text) on each instance the target names.
TaggedValue& kzl_Script_ctb_add_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
// ctb_parse_text(text): lays the text out for the calling box's text area and queues its messages.
TaggedValue& kzl_Script_ctb_parse_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);

// The helpers the two call; the data file holds no code record for them.
// _ctb_build_word_list(text): a new list of the text's words and tag records; the caller destroys it.
TaggedValue& kzl_Script__ctb_build_word_list(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
// _ctb_word_to_message(width, height, list): lays the list out and appends the messages to the box's queue.
TaggedValue& kzl_Script__ctb_word_to_message(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
TaggedValue& kzl_Script__ctb_create_tag(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script__ctb_create_word(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
