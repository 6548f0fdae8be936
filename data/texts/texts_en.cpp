// English texts by key; also the table every language without its own falls back to.
#include "data/texts/texts.h"

namespace localtexts {
namespace {

// One row per key, kept on one line each.
// clang-format off
constexpr Row kRows[] = {
    {1, "Cannot connect to the server."},
    {2, "Touch the screen."},
    {3, "This is a game in which you\nhave to gain as much area as\npossible using up, down, left,\nand right gestures."},
    {4, "I will tell you\nabout the controls."},
    {5, "Gesture to the right to\nacquire the area.\nYou can do it anywhere on the screen."},
    {6, "Gesture to the top."},
    {7, "Gesture to the left."},
    {8, "Gesture to the bottom."},
    {9, "You’ve finished acquiring\nthe area. Good job. If you\nwant to cancel drawing aline,\nyou can just touch the screen."},
    {10, "Now I will tell you how to\nmove over the area you have\nalready acquired."},
    {11, "If you gesture along the\nedges of the acquired area,\nyou’ll move in that direction\nalong the edges."},
    {12, "Gesture to the left."},
    {13, "If you want to stop while\nmoving, just touch the screen\nlightly."},
    {14, "Touch the screen."},
    {16, "Now I will explain the interface."},
    {17, "This is the screen that\ndetermines the chapter."},
    {18, "The marked part is the chapter.\nEach chapter has 5 stages.\nOnce you clear all stages,\nyou can move to the next chapter."},
    {19, "This is to log in to Facebook."},
    {20, "If you log in, you can see\nyour friends’ scores, and\nyou can give and receive\nitems with friends."},
    {21, "If you select a chapter,\nyou willsee the followingscreen.\nYou can choose the stage,\nproperties, and items."},
    {22, "The marked part is the\nstage. You can play stages\nyou have cleared again\nby selecting it."},
    {23, "This shows you the selected\nstage’s enemies and properties."},
    {24, "This is the selected property."},
    {25, "You can select the property,\nand you can buy and upgrade\nwith gold. You can earn gold\nduring the game."},
    {26, "This is the item you have\ncurrently selected."},
    {27, "You can choose the item,\nand buy things with gold."},
    {28, "Finally, this is the game\nstart button. To start the game,\nyou will need a brush."},
    {29, "Congratulations on finishing\nthe tutorial. We will now end\nthe tutorial and move on to\nselecting the chapter."},
    {30, "A special image appears in every chapter."},
    {31, "If you want to draw a thin line, gesture inthe opposite direction as you’re moving."},
    {32, "If you want to draw from the corner, gesture again inthe relevant direction onceyou are close to the corner."},
    {33, "If you log in to Facebook, you can see your friends’ scores."},
    {34, "If you invite your friends, you can earn brushes. You can send one invite per person per day."},
    {35, "You can check the brushes your friends sent you here."},
    {36, "Easy Attack Property: When you acquire an area, you attack more."},
    {37, "Starting Area Increase: You start the game from a wider area."},
    {38, "Block Status Defects: You block attacksby the boss. Attacks that can be blocked: fainting, sleeping, freezing, confusion"},
    {39, "Increase speed: When you get this item, your speed doubles for 5 seconds."},
    {40, "Silence: When you get this item, the boss cannot attack for 20 seconds."},
    {41, "Decreasing speed: When you get this item, the enemies’ movement speed is cut in halffor 20 seconds."},
    {42, "If you select a property, an attack skill that matches the relevant property will come out during the game."},
    {44, "property"},
    {45, "If you log into your Facebook account now, you will receive 5 more BRUSH."},
    {46, "No item has been selected."},
    {47, "You have already purchased this item."},
    {48, "You can select a maximum of 2 items per game."},
    {49, "You do not have enough gold for this purchase."},
    {50, "Do you want to go to the store?"},
    {51, "You cannot start the game because you do nothave any brushes."},
    {52, "You do not have enough rubies for this purchase."},
    {53, "Do you want to exit the game?"},
    {54, "If you leave a review, your brushes will be refilled."},
    {55, "Recorded to the gallery. Do you want to go to the gallery?"},
    {56, "The hard chapters have been revealed."},
    {57, "The shield will disappear because the force of evil is full."},
    {58, "Easy Attack Property"},
    {59, "Starting Area Increase"},
    {60, "Block Status Defects"},
    {61, "Increase speed"},
    {62, "Silence"},
    {63, "Decreasing speed"},
    {64, "You can receive awards after running the game."},
    {65, "You can only use one GIFTCODE per hour."},
    {66, "This is an incorrect GIFTCODE."},
    {67, "This GIFTCODE has already been used."},
    {68, "Nuvoka issues the GIFTCODE"},
    {69, "Do you want to go to the home screen and exit the game?"},
    {70, "If you clear with 3 stars, the photo will be registered in the gallery."},
    {71, "You can use the "},
    {72, "You can only play after updating to the newest version."},
    {73, "A new version has been released. Do you want to update?"},
    {74, "Play now!"},
    {75, "%s has sent you a BRUSH."},
    {76, "Empty"},
    {77, "Attack"},
    {78, "Gold"},
    {79, "Fast"},
    {80, "Silence"},
    {81, "Slow"},
};
// clang-format on

}  // namespace

// Gives the rows as they stand and does no lookup or fallback itself; choosing this table for
// another language is up to the caller. Keys 15 and 43 have no row, so a search must cope with a
// key that is not found, and using a key as an index goes wrong: index 16 holds key 18, and key 81
// would lie beyond the 79 rows. Rows 58 to 63 repeat the titles that open rows 36 to 41, 22 keys
// lower ("Silence" in 62 and 40), so a renamed title has to be changed in both places.
std::span<const Row> english() {
  // No row is copied: the span is a pointer to the first row and a length of 79 taken from the
  // array type. Because kRows is constexpr, it is ready before any dynamic initialisation, so
  // other files may call this from their own static initialisers. The literals are UTF-8 even
  // here: the "You’ve" that opens row 9 has 6 characters but 8 bytes, since its curly apostrophe
  // takes three. A font or a routine that handles plain ASCII alone would fail on such rows.
  return kRows;
}

}  // namespace localtexts
