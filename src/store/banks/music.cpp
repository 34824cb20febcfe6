// The built-in Music questions: instruments and songs for the youngest, then reading music,
// composers, terms and theory.
#include "store/banks/banks.h"
#include "store/store.h"

namespace lernova {
namespace {

// clang-format off
constexpr banks::BankRow kRows[] = {
    // level, index, answer, wrong1, wrong2, wrong3, question
    { 0, 0, "Drum",               "Flute",              "Violin",             "Trumpet",            "Which instrument do you hit with sticks"},
    { 0, 1, "Piano",              "Guitar",             "Drum",               "Harp",               "Which instrument has black and white keys"},
    { 0, 2, "Guitar",             "Drum",               "Flute",              "Tuba",               "Which instrument has strings that you strum"},
    { 0, 3, "Recorder",           "Drum",               "Piano",              "Triangle",           "Which of these instruments do you blow into"},
    { 0, 4, "Star",               "Moon",               "Sun",                "Bird",               "In the song, Twinkle, Twinkle, Little what"},
    { 0, 5, "Three",              "Two",                "Four",               "Five",               "How many blind mice are there in the song"},

    { 1, 0, "Violin",             "Trumpet",            "Drum",               "Flute",              "Which instrument is played with a bow"},
    { 1, 1, "Choir",              "Orchestra",          "Audience",           "Crew",               "What do we call a group of people who sing together"},
    { 1, 2, "Maracas",            "Piano",              "Violin",             "Trumpet",            "Which instrument makes its sound when you shake it"},
    { 1, 3, "Lullaby",            "Anthem",             "March",              "Jingle",             "What is a soft song that helps a baby fall asleep"},
    { 1, 4, "Trombone",           "Flute",              "Violin",             "Drum",               "Which instrument has a long slide"},
    { 1, 5, "Xylophone",          "Tuba",               "Harp",               "Bagpipes",           "Which instrument has wooden bars that you hit with mallets"},

    { 2, 0, "6",                  "4",                  "5",                  "8",                  "How many strings does a standard guitar have"},
    { 2, 1, "Lyrics",             "Notes",              "Beats",              "Chords",             "What are the words of a song called"},
    { 2, 2, "Double bass",        "Violin",             "Viola",              "Cello",              "Which is the largest instrument of the string family"},
    { 2, 3, "5",                  "3",                  "4",                  "6",                  "How many lines are there on a music staff (stave)"},
    { 2, 4, "Duet",               "Solo",               "Trio",               "Quartet",            "What do we call a piece of music for two performers"},
    { 2, 5, "Trumpet",            "Flute",              "Violin",             "Harp",               "Which instrument has three valves and is made of brass"},

    { 3, 0, "Conductor",          "Composer",           "Soloist",            "Drummer",            "What do we call the person who leads an orchestra"},
    { 3, 1, "Clarinet",           "Trumpet",            "Harp",               "Piano",              "Which instrument is a Woodwind"},
    { 3, 2, "88",                 "76",                 "64",                 "100",                "How many keys does a standard piano have"},
    { 3, 3, "Tuba",               "Oboe",               "Cello",              "Harp",               "Which instrument belongs to the brass family"},
    { 3, 4, "Quartet",            "Trio",               "Quintet",            "Duet",               "What do we call a group of four musicians"},
    { 3, 5, "Strings",            "Woodwinds",          "Brass",              "Percussion",         "Which family do the violin, viola and cello belong to"},

    { 4, 0, "Loud",               "Soft",               "Fast",               "Slow",               "What does forte mean in music"},
    { 4, 1, "Tempo",              "Pitch",              "Timbre",             "Harmony",            "What is the speed of a piece of music called"},
    { 4, 2, "Ludwig van Beethoven", "Wolfgang Amadeus Mozart", "Johann Sebastian Bach", "Frederic Chopin", "Who composed the Moonlight Sonata"},
    { 4, 3, "4",                  "1",                  "2",                  "3",                  "How many beats does a whole note (semibreve) get in 4/4 time"},
    { 4, 4, "Percussion",         "Woodwinds",          "Strings",            "Brass",              "To which family of instruments does the xylophone belong"},
    { 4, 5, "Rest",               "Clef",               "Sharp",              "Flat",               "What is the symbol for a silence in music called"},

    { 5, 0, "2",                  "1",                  "3",                  "4",                  "How many beats does a half note (minim) get in 4/4 time"},
    { 5, 1, "Soprano",            "Alto",               "Tenor",              "Bass",               "What is the highest female singing voice"},
    { 5, 2, "Antonio Vivaldi",    "Johann Sebastian Bach", "George Frideric Handel", "Joseph Haydn", "Who composed The Four Seasons"},
    { 5, 3, "Treble clef",        "Bass clef",          "Alto clef",          "Tenor clef",         "Which clef is also called the G clef"},
    { 5, 4, "Oboe",               "Clarinet",           "Flute",              "Saxophone",          "Which of these woodwind instruments uses a double reed"},
    { 5, 5, "Soft",               "Smooth",             "Detached",           "Sweet",              "What does piano mean as a direction in music"},

    { 6, 0, "Wolfgang Amadeus Mozart", "Ludwig van Beethoven", "Franz Schubert", "Richard Wagner",  "Who composed the opera The Magic Flute"},
    { 6, 1, "7",                  "5",                  "8",                  "12",                 "How many different note names are in a major scale"},
    { 6, 2, "Bass",               "Tenor",              "Baritone",           "Alto",               "What is the lowest male singing voice"},
    { 6, 3, "Trumpet",            "Saxophone",          "Clarinet",           "Trombone",           "Which instrument did Louis Armstrong famously play"},
    { 6, 4, "Gradually louder",   "Gradually softer",   "Gradually faster",   "Gradually slower",   "What does crescendo mean"},
    { 6, 5, "Chord",              "Scale",              "Melody",             "Interval",           "What do we call three or more notes played at the same time"},

    { 7, 0, "Pyotr Ilyich Tchaikovsky", "Igor Stravinsky", "Sergei Prokofiev", "Nikolai Rimsky-Korsakov", "Who composed the music for the ballet The Nutcracker"},
    { 7, 1, "Octave",             "Fifth",              "Third",              "Semitone",           "What is the interval from one note to the next note of the same name"},
    { 7, 2, "Fast and lively",    "Slow and stately",   "Moderately slow",    "Very slow",          "What does the Italian term allegro mean"},
    { 7, 3, "Harp",               "Piano",              "Harpsichord",        "Cello",              "Which instrument has 47 strings and seven pedals"},
    { 7, 4, "Johann Sebastian Bach", "George Frideric Handel", "Antonio Vivaldi", "Georg Philipp Telemann", "Who composed the Brandenburg Concertos"},
    { 7, 5, "Concerto",           "Symphony",           "Sonata",             "Overture",           "What is a piece for a solo instrument and orchestra called"},

    { 8, 0, "9",                  "5",                  "7",                  "12",                 "How many symphonies did Beethoven complete"},
    { 8, 1, "C major",            "G major",            "D major",            "F major",            "Which major key has no sharps or flats"},
    { 8, 2, "Short and detached", "Smooth and connected", "Gradually louder", "Held for longer",    "What does staccato mean"},
    { 8, 3, "George Gershwin",    "Aaron Copland",      "Leonard Bernstein",  "Cole Porter",        "Which American composer wrote Rhapsody in Blue"},
    { 8, 4, "Baroque",            "Classical",          "Romantic",           "Renaissance",        "To which period of music does Johann Sebastian Bach belong"},
    { 8, 5, "Tie",                "Slur",               "Beam",               "Rest",               "What is a curved line joining two notes of the same pitch called"},

    { 9, 0, "Georges Bizet",      "Giuseppe Verdi",     "Giacomo Puccini",    "Richard Wagner",     "Who composed the opera Carmen"},
    { 9, 1, "2",                  "1",                  "3",                  "4",                  "How many sharps are in the key signature of D major"},
    { 9, 2, "Octet",              "Sextet",             "Septet",             "Nonet",              "What is a group of eight musicians called"},
    { 9, 3, "Ritardando",         "Accelerando",        "Crescendo",          "Diminuendo",         "Which Italian term means gradually slower"},
    { 9, 4, "Saxophone",          "Trumpet",            "Tuba",               "French horn",        "Which instrument is made of brass but is a woodwind"},
    { 9, 5, "Igor Stravinsky",    "Claude Debussy",     "Maurice Ravel",      "Sergei Rachmaninoff", "Who composed the ballet The Rite of Spring"},

    {10, 0, "Tritone",            "Octave",             "Perfect fifth",      "Major sixth",        "What is an interval of three whole tones called"},
    {10, 1, "Richard Wagner",     "Giuseppe Verdi",     "Giacomo Puccini",    "Gioachino Rossini",  "Who composed the Ring cycle of four operas"},
    {10, 2, "Rubato",             "Ritardando",         "Fermata",            "Legato",             "Which term means a flexible tempo, literally 'stolen time'"},
    {10, 3, "A minor",            "E minor",            "D minor",            "G minor",            "What is the relative minor of C major"},
    {10, 4, "George Frideric Handel", "Johann Sebastian Bach", "Joseph Haydn", "Wolfgang Amadeus Mozart", "Who composed the oratorio Messiah"},
    {10, 5, "Overture",           "Finale",             "Aria",               "Coda",               "What is the orchestral piece that opens an opera called"},

    {11, 0, "Sonata form",        "Rondo form",         "Binary form",        "Theme and variations", "Which form has an exposition, development and recapitulation"},
    {11, 1, "Hector Berlioz",     "Franz Liszt",        "Claude Debussy",     "Georges Bizet",      "Who composed the Symphonie fantastique"},
    {11, 2, "3",                  "2",                  "4",                  "5",                  "How many flats are in the key signature of E-flat major"},
    {11, 3, "Fugue",              "Nocturne",           "Etude",              "Minuet",             "What is a piece in which a subject enters in each voice in turn"},
    {11, 4, "Joseph Haydn",       "Franz Schubert",     "Anton Bruckner",     "Gustav Mahler",      "Who composed the Surprise Symphony"},
    {11, 5, "Dominant",           "Tonic",              "Subdominant",        "Mediant",            "What is the chord built on the fifth note of a scale called"},

    {12, 0, "Arnold Schoenberg",  "Claude Debussy",     "Bela Bartok",        "Maurice Ravel",      "Which composer developed the twelve-tone method"},
    {12, 1, "Plagal cadence",     "Perfect cadence",    "Imperfect cadence",  "Interrupted cadence", "What is a cadence from chord IV to chord I called"},
    {12, 2, "Giacomo Puccini",    "Giuseppe Verdi",     "Gaetano Donizetti",  "Vincenzo Bellini",   "Who composed the opera Madama Butterfly"},
    {12, 3, "5",                  "3",                  "4",                  "6",                  "How many sharps are in the key signature of B major"},
    {12, 4, "Claude Debussy",     "Maurice Ravel",      "Erik Satie",         "Hector Berlioz",     "Which French composer wrote Clair de lune in his Suite bergamasque"},
    {12, 5, "In an undertone",    "With full voice",    "Very quickly",       "Smoothly",           "What does the Italian term sotto voce mean"},
};
// clang-format on
static_assert(banks::FillsEveryLevelInOrder(kRows, 6));

}  // namespace

// Callers get the Music rows loaded through this function because kRows is local to this source
// file. The other banks also call their table kRows, and the unnamed namespace keeps those equal
// names from clashing when the program is linked. A question is identified by its level and index
// together, not by its text: "2" is the right answer both at level 5, index 0 (beats in a half
// note) and at level 9, index 1 (sharps in D major), and "Trumpet" is wrong in the very first row
// but right at level 2, index 5.
void SetDefaultMusic() {
    // The subject is chosen by two arguments that must agree, kMusic and AddMusicQuestion. The
    // table can't reveal a mix-up, since its rows have the same BankRow type as those of the other
    // subjects. Number answers are stored as text like the rest: the piano question at level 3,
    // index 2 holds "88" with "76", "64" and "100" as its wrong choices, so comparing or sorting
    // them follows text rules, where "100" comes before "64". The table is a constexpr array at
    // namespace scope, so it lives for the whole run and outlasts this call.
    banks::FillBank(banks::kMusic, 5, kRows, AddMusicQuestion);
}

}  // namespace lernova
