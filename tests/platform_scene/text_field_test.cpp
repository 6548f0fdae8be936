/*
 * Types into a text field through the shared text input and checks the field's text, its displayed
 * lines and its hold on the keyboard. The input passes typed text to the attached field, which
 * asks its delegate before inserting; the delegate may rewrite the field or refuse. The delegate
 * logs its calls, so the tests can also check their order.
 */
#include "platform/scene/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/text_input.h"
#include "scene_stage.h"

namespace {

using pf::TextField;
using pf::TextInput;

// Keeps the text to `limit` bytes before each insertion, as the gift-code popup cuts its field.
struct CuttingDelegate : pf::TextFieldDelegate {
  std::vector<std::string> events;
  size_t limit = 4;
  bool refuseOpen = false;
  bool onKeyboardOpen(TextField*) override {
    events.push_back("open");
    // True refuses the keyboard, the opposite of what openKeyboard returns to its caller.
    return refuseOpen;
  }
  bool onKeyboardClose(TextField*) override {
    events.push_back("close");
    return false;
  }
  bool onInsert(TextField* f, const std::string& text) override {
    events.push_back("insert " + text);
    // Runs before the new text goes in, so the field can end up longer than the limit until the
    // next insertion.
    if (f->text().size() > limit) f->setText(f->text().substr(0, limit));
    // True refuses the text, but a cut made above stays.
    return text == "!";
  }
};

struct Fields : SceneStage {
  CuttingDelegate delegate;
  TextField* field = nullptr;
  void SetUp() override {
    // Must come first, because it creates the scene the field is added to.
    SceneStage::SetUp();
    field = TextField::create("Input the giftcode", {150, 30}, pf::HAlign::Left, "", 15);
    field->setDelegate(&delegate);
    scene->addChild(field);
  }
};

TEST_F(Fields, ShowsThePlaceholderUntilTextIsTyped) {
  EXPECT_EQ(field->text(), "");
  ASSERT_EQ(field->lines().size(), 1u);
  // The placeholder appears only in the displayed lines; text() stays empty.
  EXPECT_EQ(field->lines()[0].text, "Input the giftcode");
  EXPECT_EQ(field->contentSize(), (pf::Size{150, 30}));
  ASSERT_TRUE(field->openKeyboard());
  TextInput::shared().type("AB");
  EXPECT_EQ(field->lines()[0].text, "AB");
}

TEST_F(Fields, TypedTextGoesInAfterTheDelegateRewroteTheField) {
  TextInput::shared().type("lost");  // no keyboard yet
  EXPECT_EQ(field->text(), "");
  ASSERT_TRUE(field->openKeyboard());
  EXPECT_EQ(TextInput::shared().attached(), field);
  // Goes in whole despite the limit of 4, because the field was still empty when the delegate
  // looked at it.
  TextInput::shared().type("ABCDEF");
  TextInput::shared().type("G");  // the delegate cuts to "ABCD" first
  EXPECT_EQ(field->text(), "ABCDG");
  TextInput::shared().type("!");  // refused
  EXPECT_EQ(field->text(), "ABCD");
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"open", "insert ABCDEF", "insert G", "insert !"}));
}

TEST_F(Fields, BackspaceRemovesOneWholeCharacter) {
  field->openKeyboard();
  delegate.limit = 100;
  tp.type("a\xC3\xA9");  // "aé"
  // The accented letter takes two bytes in UTF-8, and one backspace must remove both, or half a
  // character would remain.
  tp.backspace();
  EXPECT_EQ(field->text(), "a");
  tp.backspace();
  tp.backspace();  // nothing left to delete
  EXPECT_EQ(field->text(), "");
}

TEST_F(Fields, KeyboardOpensAndClosesThroughTheDelegate) {
  delegate.refuseOpen = true;
  EXPECT_FALSE(field->openKeyboard());
  EXPECT_EQ(TextInput::shared().attached(), nullptr);
  delegate.refuseOpen = false;
  ASSERT_TRUE(field->openKeyboard());
  ASSERT_TRUE(field->closeKeyboard());
  EXPECT_FALSE(field->isKeyboardOpen());
  EXPECT_EQ(TextInput::shared().attached(), nullptr);
  // The refused attempt is logged too, hence two opens and one close.
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"open", "open", "close"}));
}

TEST_F(Fields, FieldLeavingTheStageGivesUpTheKeyboard) {
  field->openKeyboard();
  field->removeFromParent();
  tp.step();  // the field is gone
  EXPECT_EQ(TextInput::shared().attached(), nullptr);
  TextInput::shared().type("x");  // reaches nobody
}

}  // namespace
