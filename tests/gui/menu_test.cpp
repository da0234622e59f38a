/*
 * Checks the option menu's entries, its check marks and the path from a click to the listener. A
 * click opens a list in the headless window, choosePopupEntry answers it, and the answer reaches
 * the menu only when the frame runs its idle step. Tests that choose an entry therefore call
 * doIdleStuff before looking at the listener. The menu's last constructor argument decides whether
 * check marks are independent or follow the current entry.
 */
#include "gui/coptionmenu.h"

#include "kit_fixture.h"

namespace {

using MenuTest = HeadlessFrameTest;

// Builds five entries: a title at 0, a separator at 1 and three that can be chosen at 2 to 4.
// "-6dB Output" is there on purpose: it begins with a dash but is neither "-" alone nor "-T" with
// a title, so it stays an ordinary entry. The caller must forget the menu or hand it to a frame.
COptionMenu* optionsMenu(CControlListener* listener) {
    auto* menu = new COptionMenu(CRect(10, 10, 60, 20), listener, 32, nullptr, nullptr, 0x4401);
    for (const char* entry : {"-TOptions", "-", "Alt. Drive Mode", "-6dB Output", "Hi-pass 100Hz"})
        menu->addEntry(entry);
    return menu;
}

TEST(OptionMenu, SeparatorsAndTitlesCannotBeMadeCurrent) {
    RecordingListener listener;
    COptionMenu* menu = optionsMenu(&listener);
    EXPECT_EQ(menu->getNbEntries(), 5);
    // Nothing is current at first, and the refused calls below must leave it so.
    EXPECT_EQ(menu->getCurrent(), -1);
    EXPECT_FALSE(menu->setCurrent(0));  // title
    EXPECT_FALSE(menu->setCurrent(1));  // separator
    EXPECT_FALSE(menu->setCurrent(5));
    EXPECT_FALSE(menu->setCurrent(-1));
    EXPECT_EQ(menu->getCurrent(), -1);
    EXPECT_TRUE(menu->setCurrent(2));
    EXPECT_EQ(menu->getValue(), 2.0f);
    char text[256];
    EXPECT_EQ(menu->getCurrent(text), 2);
    EXPECT_STREQ(text, "Alt. Drive Mode");
    // Passing false leaves titles and separators out of the count, so entry 2 is the first that
    // can be chosen and has index 0.
    EXPECT_EQ(menu->getCurrent(nullptr, false), 0);
    // Without counting separators and titles, index 1 is the second entry that can be chosen.
    EXPECT_TRUE(menu->setCurrent(1, false));
    EXPECT_EQ(menu->getCurrent(), 3);
    // Only three entries can be chosen, so their indices end at 2.
    EXPECT_FALSE(menu->setCurrent(3, false));
    // A renamed entry that became a title can no longer be chosen.
    EXPECT_TRUE(menu->setEntry(4, "-Tnew"));
    EXPECT_FALSE(menu->setCurrent(4));
    EXPECT_TRUE(menu->setEntry(4, "-"));
    EXPECT_FALSE(menu->setCurrent(4));
    EXPECT_FALSE(menu->setEntry(9, "x"));
    EXPECT_TRUE(menu->isTypeOf("COptionMenu"));
    EXPECT_TRUE(menu->isTypeOf("CParamDisplay"));
    menu->forget();
}

// Texts the user wrote are never read as separators or titles, however they begin.
TEST_F(MenuTest, PlainEntriesAreChosenWhateverTheirText) {
    auto* menu = new COptionMenu(CRect(10, 10, 60, 20), &listener, 30, nullptr, nullptr, 0x4400);
    // Without the Plain form, "-" would become a separator and the other two titles.
    for (const char* name : {"-", "-Tape warm", "-T"}) menu->addEntry(name, -1, COptionMenu::EntryForm::Plain);
    menu->addEntry("Kept");
    // Replacing a text can set the form too: the entry added as "Kept" must stay choosable with
    // the text "-".
    EXPECT_TRUE(menu->setEntry(3, "-", COptionMenu::EntryForm::Plain));
    frame->addView(menu);
    for (std::int32_t index = 0; index < 4; ++index) {
        EXPECT_FALSE(menu->isSeparator(index)) << index;
        EXPECT_FALSE(menu->isTitle(index)) << index;
        EXPECT_TRUE(menu->setCurrent(index)) << index;
    }
    // No entry is skipped in the count, so both ways of counting give the same index.
    EXPECT_EQ(menu->getCurrent(nullptr, false), 3);

    window->click(20, 15);
    ASSERT_TRUE(window->isPopupOpen());
    const PopupRequest& request = window->getPopup();
    ASSERT_EQ(request.entries.size(), 4u);
    // The text must arrive whole; read as a title it would have lost its "-T".
    EXPECT_EQ(request.entries[1].text, "-Tape warm");
    for (const PopupEntry& entry : request.entries) EXPECT_FALSE(entry.separator || entry.title) << entry.text;
    window->choosePopupEntry(1);
    frame->doIdleStuff();
    // One change only: the setCurrent calls above moved the current entry without notifying the
    // listener.
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0], std::make_pair(30, 1.0f));

    // The kit's forms still hold for an entry set from text.
    EXPECT_TRUE(menu->setEntry(2, "-Tnew"));
    EXPECT_TRUE(menu->isTitle(2));
}

TEST(OptionMenu, CheckMarks) {
    // 0x4401: independent marks, untouched by setCurrent.
    COptionMenu* options = optionsMenu(nullptr);
    options->setCurrent(2);
    EXPECT_FALSE(options->isCheckEntry(2));
    EXPECT_TRUE(options->checkEntry(2, true));
    EXPECT_TRUE(options->checkEntry(4, true));
    // Moving the current entry to 3 must neither clear the marks on 2 and 4 nor set one on 3.
    options->setCurrent(3);
    EXPECT_TRUE(options->isCheckEntry(2));
    EXPECT_FALSE(options->isCheckEntry(3));
    EXPECT_TRUE(options->isCheckEntry(4));
    // There is no entry 7: setting a mark reports failure and asking for one gives false.
    EXPECT_FALSE(options->checkEntry(7, true));
    EXPECT_FALSE(options->isCheckEntry(7));
    options->forget();

    // 0x4400: the mark follows the current entry.
    auto* programs = new COptionMenu(CRect(0, 0, 50, 10), nullptr, 30, nullptr, nullptr, 0x4400);
    for (const char* name : {"Zero", "One", "Two"}) programs->addEntry(name);
    programs->setCurrent(1);
    EXPECT_TRUE(programs->isCheckEntry(1));
    // The mark has to move, not add up, so both the old and the new entry are checked.
    programs->setCurrent(2);
    EXPECT_FALSE(programs->isCheckEntry(1));
    EXPECT_TRUE(programs->isCheckEntry(2));
    programs->forget();
}

TEST_F(MenuTest, AClickPopsUpTheListAndTheChoiceArrivesInALaterIdleStep) {
    COptionMenu* menu = optionsMenu(&listener);
    frame->addView(menu);
    menu->setCurrent(2);
    menu->checkEntry(4, true);

    window->click(20, 15);
    ASSERT_TRUE(window->isPopupOpen());
    const PopupRequest& request = window->getPopup();
    // The list is anchored to the menu's own rectangle, not to the point clicked.
    EXPECT_EQ(request.anchor, CRect(10, 10, 60, 20));
    EXPECT_EQ(request.current, 2);
    ASSERT_EQ(request.entries.size(), 5u);
    EXPECT_TRUE(request.entries[0].title);
    // The "-T" prefix only marks the title and is not part of the text shown.
    EXPECT_EQ(request.entries[0].text, "Options");
    EXPECT_TRUE(request.entries[1].separator);
    // Entry 2 is current but has no mark, as the marks of this menu are independent; the request
    // carries the two separately.
    EXPECT_FALSE(request.entries[2].checked);
    EXPECT_TRUE(request.entries[4].checked);

    window->choosePopupEntry(3);
    EXPECT_TRUE(listener.changes.empty());  // not before the idle step
    frame->doIdleStuff();
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0], std::make_pair(32, 3.0f));
    EXPECT_TRUE(menu->isCheckEntry(3));  // choosing toggles the mark
    EXPECT_EQ(menu->getCurrent(), 3);

    // Choosing it again toggles the mark back and notifies again.
    window->click(20, 15);
    window->choosePopupEntry(3);
    frame->doIdleStuff();
    EXPECT_EQ(listener.changes.size(), 2u);
    EXPECT_FALSE(menu->isCheckEntry(3));

    // Titles, separators and a cancelled list change nothing.
    for (std::int32_t index : {0, 1, -1}) {
        // 0 is the title, 1 the separator, and -1 stands for a list closed without a choice. Each
        // round opens a new list, since an answer uses up the one before.
        window->click(20, 15);
        window->choosePopupEntry(index);
        frame->doIdleStuff();
    }
    EXPECT_EQ(listener.changes.size(), 2u);
    EXPECT_EQ(menu->getCurrent(), 3);
}

TEST_F(MenuTest, RemovingTheMenuWhileItsListIsOpenDropsTheAnswer) {
    COptionMenu* menu = optionsMenu(&listener);
    frame->addView(menu);
    window->click(20, 15);
    ASSERT_TRUE(window->isPopupOpen());
    // The test holds no reference of its own, so this destroys the menu and the pointer must not
    // be used afterwards. The open list has to close with it.
    frame->removeView(menu, true);
    EXPECT_FALSE(window->isPopupOpen());
    // A late answer with no list open; neither this call nor the idle step after it may reach the
    // removed menu.
    window->choosePopupEntry(2);
    frame->doIdleStuff();
    EXPECT_TRUE(listener.changes.empty());
}

}  // namespace
