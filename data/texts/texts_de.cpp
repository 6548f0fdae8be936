// German texts by key.
#include "data/texts/texts.h"

namespace localtexts {
namespace {

// One row per key, kept on one line each.
// clang-format off
constexpr Row kRows[] = {
    {1, "Die Verbindung zum Server ist nicht möglich."},
    {2, "Berühre den Bildschirm."},
    {3, "In diesem Spiel musst du\nmit Gesten nach oben, unten,\nlinks und rechts so viel Fläche\nwie möglich erobern."},
    {4, "Ich erkläre dir\njetzt die Steuerung."},
    {5, "Wische nach rechts, um\ndie Fläche zu erobern.\nDas geht überall auf dem Bildschirm."},
    {6, "Wische nach oben."},
    {7, "Wische nach links."},
    {8, "Wische nach unten."},
    {9, "Du hast die Fläche\nerobert. Gut gemacht! Wenn du\ndas Zeichnen einer Linie abbrechen\nwillst, berühre einfach den Bildschirm."},
    {10, "Jetzt erkläre ich dir, wie du\ndich über die Fläche bewegst,\ndie du schon erobert hast."},
    {11, "Wenn du entlang der\nRänder der eroberten Fläche wischst,\nbewegst du dich in diese Richtung\nan den Rändern entlang."},
    {12, "Wische nach links."},
    {13, "Wenn du während der Bewegung\nanhalten willst, berühre den\nBildschirm einfach leicht."},
    {14, "Berühre den Bildschirm."},
    {16, "Jetzt erkläre ich dir die Oberfläche."},
    {17, "Auf diesem Bildschirm\nwählst du das Kapitel."},
    {18, "Der markierte Teil ist das Kapitel.\nJedes Kapitel hat 5 Stufen.\nWenn du alle Stufen schaffst,\nkannst du zum nächsten Kapitel."},
    {19, "Hiermit meldest du dich bei Facebook an."},
    {20, "Wenn du dich anmeldest, siehst du\ndie Punkte deiner Freunde und\nkannst mit Freunden Items\nverschenken und erhalten."},
    {21, "Wenn du ein Kapitel wählst,\nsiehst du den folgenden Bildschirm.\nDort wählst du die Stufe,\nEigenschaften und Items."},
    {22, "Der markierte Teil ist die\nStufe. Geschaffte Stufen kannst\ndu erneut spielen, indem\ndu sie auswählst."},
    {23, "Hier siehst du die Gegner und\nEigenschaften der gewählten Stufe."},
    {24, "Das ist die gewählte Eigenschaft."},
    {25, "Du kannst die Eigenschaft wählen\nund sie mit Gold kaufen und\nverbessern. Gold verdienst du\nwährend des Spiels."},
    {26, "Das ist das Item, das du\ngerade gewählt hast."},
    {27, "Du kannst das Item wählen\nund Dinge mit Gold kaufen."},
    {28, "Zum Schluss: Das ist der\nStartknopf. Um das Spiel zu starten,\nbrauchst du einen Pinsel."},
    {29, "Glückwunsch, du hast das\nTutorial geschafft. Wir beenden\nnun das Tutorial und gehen\nzur Kapitelauswahl."},
    {30, "In jedem Kapitel erscheint ein besonderes Bild."},
    {31, "Um eine dünne Linie zu zeichnen, wische entgegen deiner Bewegungsrichtung."},
    {32, "Um von einer Ecke aus zu zeichnen, wische erneut in die entsprechende Richtung, sobald du nah an der Ecke bist."},
    {33, "Wenn du dich bei Facebook anmeldest, siehst du die Punkte deiner Freunde."},
    {34, "Wenn du Freunde einlädst, bekommst du Pinsel. Du kannst jeder Person eine Einladung pro Tag senden."},
    {35, "Hier siehst du die Pinsel, die dir deine Freunde geschickt haben."},
    {36, "Eigenschaft Leichter Angriff: Wenn du eine Fläche eroberst, greifst du stärker an."},
    {37, "Größere Startfläche: Du beginnst das Spiel mit einer größeren Fläche."},
    {38, "Statusschutz: Du blockst Angriffe des Bosses. Blockbare Angriffe: Ohnmacht, Schlaf, Einfrieren, Verwirrung"},
    {39, "Tempo erhöhen: Wenn du dieses Item bekommst, verdoppelt sich dein Tempo für 5 Sekunden."},
    {40, "Stille: Wenn du dieses Item bekommst, kann der Boss 20 Sekunden lang nicht angreifen."},
    {41, "Tempo senken: Wenn du dieses Item bekommst, bewegen sich die Gegner 20 Sekunden lang nur halb so schnell."},
    {42, "Wenn du eine Eigenschaft wählst, erscheint im Spiel eine passende Angriffsfähigkeit dieser Eigenschaft."},
    {44, "Eigenschaft"},
    {45, "Wenn du dich jetzt bei deinem Facebook-Konto anmeldest, bekommst du 5 BRUSH mehr."},
    {46, "Es wurde kein Item gewählt."},
    {47, "Du hast dieses Item bereits gekauft."},
    {48, "Du kannst höchstens 2 Items pro Spiel wählen."},
    {49, "Du hast nicht genug Gold für diesen Kauf."},
    {50, "Möchtest du zum Shop gehen?"},
    {51, "Du kannst das Spiel nicht starten, weil du keine Pinsel hast."},
    {52, "Du hast nicht genug Rubine für diesen Kauf."},
    {53, "Möchtest du das Spiel aufhören?"},
    {54, "Wenn du eine Bewertung schreibst, werden deine Pinsel aufgefüllt."},
    {55, "In der Galerie gespeichert. Möchtest du zur Galerie gehen?"},
    {56, "Die schweren Kapitel wurden freigeschaltet."},
    {57, "Der Schild verschwindet, weil die Macht des Bösen voll ist."},
    {58, "Eigenschaft Leichter Angriff"},
    {59, "Größere Startfläche"},
    {60, "Statusschutz"},
    {61, "Tempo erhöhen"},
    {62, "Stille"},
    {63, "Tempo senken"},
    {64, "Du erhältst Belohnungen, nachdem du das Spiel gestartet hast."},
    {65, "Du kannst nur einen GIFTCODE pro Stunde verwenden."},
    {66, "Dieser GIFTCODE ist ungültig."},
    {67, "Dieser GIFTCODE wurde bereits verwendet."},
    {68, "Nuvoka gibt den GIFTCODE aus"},
    {69, "Möchtest du zum Startbildschirm gehen und das Spiel beenden?"},
    {70, "Wenn du mit 3 Sternen abschließt, wird das Foto in der Galerie gespeichert."},
    {71, "Item kann verwendet werden."},
    {72, "Du kannst erst spielen, nachdem du auf die neueste Version aktualisiert hast."},
    {73, "Eine neue Version ist erschienen. Möchtest du aktualisieren?"},
    {74, "Jetzt spielen!"},
    {75, "%s hat BRUSH gesendet."},
    {76, "Leer"},
    {77, "Angriff"},
    {78, "Gold"},
    {79, "Schnell"},
    {80, "Stille"},
    {81, "Langsam"},
};
// clang-format on

}  // namespace

// The table has 79 rows for keys 1 to 81, because 15 and 43 are not used, so a key is not a
// position. Key 14 is at index 13, key 16 at index 14, key 44 at index 41 and key 81 at index 78;
// rows have to be found by their key field. A new row goes at its place in key order. Texts may
// repeat, as "Stille" does under 62 and 80, so a text does not identify a key. Row 75 has to keep
// its single "%s", or the caller has nowhere to put the name.
std::span<const Row> german() {
  // The array converts to a span that takes its length from the array type, so adding a row needs
  // no count changed here. The rows and their literals have static storage, so the span and the
  // text pointers stay valid after the return, and repeated calls view the same memory. Texts are
  // UTF-8, so byte length and character count differ: "Größere Startfläche" has 19 characters but
  // 22 bytes, as ö, ß and ä take two each. Code that cuts or measures a text must not split such a
  // pair.
  return kRows;
}

}  // namespace localtexts
