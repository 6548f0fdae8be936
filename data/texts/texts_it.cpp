// Italian texts by key.
#include "data/texts/texts.h"

namespace localtexts {
namespace {

// One row per key, kept on one line each.
// clang-format off
constexpr Row kRows[] = {
    {1, "Impossibile connettersi al server."},
    {2, "Tocca lo schermo."},
    {3, "In questo gioco devi\nconquistare più area\npossibile con gesti verso l’alto,\nil basso, sinistra e destra."},
    {4, "Ti spiego\ni comandi."},
    {5, "Fai un gesto verso destra per\nconquistare l’area.\nPuoi farlo in qualsiasi punto dello schermo."},
    {6, "Fai un gesto verso l’alto."},
    {7, "Fai un gesto verso sinistra."},
    {8, "Fai un gesto verso il basso."},
    {9, "Hai finito di conquistare\nl’area. Ottimo lavoro! Se\nvuoi annullare il tracciamento di una linea,\nbasta toccare lo schermo."},
    {10, "Ora ti spiego come\nmuoverti sull’area che\nhai già conquistato."},
    {11, "Se fai un gesto lungo i\nbordi dell’area conquistata,\nti muoverai in quella direzione\nlungo i bordi."},
    {12, "Fai un gesto verso sinistra."},
    {13, "Se vuoi fermarti mentre\nti muovi, basta toccare lo schermo\nleggermente."},
    {14, "Tocca lo schermo."},
    {16, "Ora ti spiego l’interfaccia."},
    {17, "Questa è la schermata in cui\nsi sceglie il capitolo."},
    {18, "La parte evidenziata è il capitolo.\nOgni capitolo ha 5 livelli.\nQuando superi tutti i livelli,\npuoi passare al capitolo successivo."},
    {19, "Serve per accedere a Facebook."},
    {20, "Se accedi, puoi vedere\ni punteggi dei tuoi amici e\npuoi dare e ricevere\noggetti con gli amici."},
    {21, "Se scegli un capitolo,\nvedrai la schermata seguente.\nPuoi scegliere il livello,\ngli attributi e gli oggetti."},
    {22, "La parte evidenziata è il\nlivello. Puoi rigiocare i livelli\ngià superati\nselezionandoli."},
    {23, "Qui vedi i nemici e gli\nattributi del livello scelto."},
    {24, "Questo è l’attributo scelto."},
    {25, "Puoi scegliere l’attributo,\ne comprarlo e potenziarlo\ncon l’oro. Puoi guadagnare oro\ndurante il gioco."},
    {26, "Questo è l’oggetto che hai\nscelto al momento."},
    {27, "Puoi scegliere l’oggetto\ne comprare cose con l’oro."},
    {28, "Infine, questo è il pulsante\ndi avvio. Per iniziare il gioco\nti serve un pennello."},
    {29, "Complimenti, hai finito\nil tutorial. Ora chiudiamo\nil tutorial e passiamo\nalla scelta del capitolo."},
    {30, "In ogni capitolo appare un’immagine speciale."},
    {31, "Per tracciare una linea sottile, fai un gesto nella direzione opposta a quella in cui ti muovi."},
    {32, "Per tracciare dall’angolo, fai di nuovo un gesto nella direzione giusta quando sei vicino all’angolo."},
    {33, "Se accedi a Facebook, puoi vedere i punteggi dei tuoi amici."},
    {34, "Se inviti i tuoi amici, puoi guadagnare pennelli. Puoi inviare un invito per persona al giorno."},
    {35, "Qui puoi controllare i pennelli che ti hanno inviato i tuoi amici."},
    {36, "Attributo Attacco facile: quando conquisti un’area, attacchi di più."},
    {37, "Area iniziale maggiore: inizi il gioco da un’area più ampia."},
    {38, "Blocco alterazioni: blocchi gli attacchi del boss. Attacchi bloccabili: svenimento, sonno, congelamento, confusione"},
    {39, "Velocità aumentata: quando prendi questo oggetto, la tua velocità raddoppia per 5 secondi."},
    {40, "Silenzio: quando prendi questo oggetto, il boss non può attaccare per 20 secondi."},
    {41, "Velocità ridotta: quando prendi questo oggetto, la velocità dei nemici si dimezza per 20 secondi."},
    {42, "Se scegli un attributo, durante il gioco comparirà un’abilità d’attacco adatta a quell’attributo."},
    {44, "attributo"},
    {45, "Se accedi ora al tuo account Facebook, riceverai altri 5 BRUSH."},
    {46, "Nessun oggetto selezionato."},
    {47, "Hai già acquistato questo oggetto."},
    {48, "Puoi scegliere al massimo 2 oggetti per partita."},
    {49, "Non hai abbastanza oro per questo acquisto."},
    {50, "Vuoi andare al negozio?"},
    {51, "Non puoi iniziare il gioco perché non hai pennelli."},
    {52, "Non hai abbastanza rubini per questo acquisto."},
    {53, "Vuoiterminareilgioco?"},
    {54, "Se lasci una recensione, i tuoi pennelli verranno ricaricati."},
    {55, "Salvato nella galleria. Vuoi andare alla galleria?"},
    {56, "I capitoli difficili sono stati svelati."},
    {57, "Lo scudo scomparirà perché la forza del male è al massimo."},
    {58, "Attributo Attacco facile"},
    {59, "Area iniziale maggiore"},
    {60, "Blocco alterazioni"},
    {61, "Velocità aumentata"},
    {62, "Silenzio"},
    {63, "Velocità ridotta"},
    {64, "Puoi ricevere premi dopo aver avviato il gioco."},
    {65, "Puoi usare un solo GIFTCODE all’ora."},
    {66, "Questo GIFTCODE non è corretto."},
    {67, "Questo GIFTCODE è già stato usato."},
    {68, "Nuvoka emette il GIFTCODE"},
    {69, "Vuoi andare alla schermata home e uscire dal gioco?"},
    {70, "Se superi il livello con 3 stelle, la foto verrà registrata nella galleria."},
    {71, "Puoi utilizzare l’oggetto"},
    {72, "Puoi giocare solo dopo aver aggiornato all’ultima versione."},
    {73, "È uscita una nuova versione. Vuoi aggiornare?"},
    {74, "Gioca ora!"},
    {75, "%s ha inviato BRUSH."},
    {76, "Vuoto"},
    {77, "Attacco"},
    {78, "Oro"},
    {79, "Veloce"},
    {80, "Silenzio"},
    {81, "Lento"},
};
// clang-format on

}  // namespace

// Hands out the whole table as a view, with no copy made. The rows are constants with static
// storage, so the span and the text pointers in it stay valid for the life of the program. Keys
// rise through the table but leave out 15 and 43, so a key is not a position: key 14 sits at index
// 13, key 16 at index 14, key 44 at index 41 and key 81 at index 78. Match on the key field and
// allow for a key that has no row.
std::span<const Row> italian() {
  // The span takes its length from the array, so a new row needs no count changed here. Texts may
  // repeat under different keys, as with 2 and 14, 7 and 12, or 62 and 80, so a text cannot be
  // traced back to one key. Each \n is a fixed line break inside the string. Row 75 carries a %s,
  // which must survive any edit and needs exactly one string argument when the text is formatted.
  return kRows;
}

}  // namespace localtexts
