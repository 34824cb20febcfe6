// The built-in Science questions: plants, animals and the body for the youngest, then the
// Earth and space, matter, forces, cells, chemistry and physics.
#include "store/banks/banks.h"
#include "store/store.h"

namespace lernova {
namespace {

// clang-format off
constexpr banks::BankRow kRows[] = {
    // level, index, answer, wrong1, wrong2, wrong3, question
    { 0, 0, "Water",              "Milk",               "Juice",              "Soda",               "What do plants need to drink"},
    { 0, 1, "Eyes",               "Ears",               "Nose",               "Hands",              "Which part of your body do you see with"},
    { 0, 2, "Butterfly",          "Spider",             "Worm",               "Snail",              "What can a caterpillar turn into"},
    { 0, 3, "Summer",             "Winter",             "Spring",             "Autumn",             "Which season is usually the hottest"},
    { 0, 4, "Ice",                "Steam",              "Rain",               "Mud",                "What do we call water that is frozen"},
    { 0, 5, "Elephant",           "Giraffe",            "Lion",               "Zebra",              "Which animal has a long trunk"},

    { 1, 0, "Honey",              "Milk",               "Silk",               "Cheese",             "What sweet food do bees make"},
    { 1, 1, "Nest",               "Hive",               "Den",                "Web",                "What does a bird build to lay its eggs in"},
    { 1, 2, "8",                  "6",                  "4",                  "10",                 "How many legs does a spider have"},
    { 1, 3, "Kitten",             "Puppy",              "Calf",               "Foal",               "What do we call a baby cat"},
    { 1, 4, "Seed",               "Rock",               "Egg",                "Shell",              "What does a new plant grow from"},
    { 1, 5, "Rain",               "Dew",                "Fog",                "Frost",              "What do we call drops of water that fall from clouds"},

    { 2, 0, "6",                  "4",                  "8",                  "3",                  "How many legs does an insect have"},
    { 2, 1, "Oxygen",             "Helium",             "Carbon dioxide",     "Neon",               "Which gas in the air do our bodies need to live"},
    { 2, 2, "Sun",                "Sirius",             "Polaris",            "Vega",               "Which star is closest to the Earth"},
    { 2, 3, "Herbivores",         "Carnivores",         "Omnivores",          "Predators",          "What do we call animals that eat only plants"},
    { 2, 4, "Gravity",            "Magnetism",          "Friction",           "Wind",               "What force makes things fall to the ground"},
    { 2, 5, "Whale",              "Shark",              "Tuna",               "Octopus",            "Which of these sea animals is a mammal"},

    { 3, 0, "Jupiter",            "Saturn",             "Earth",              "Neptune",            "Which is the largest planet in our solar system"},
    { 3, 1, "Evaporation",        "Condensation",       "Freezing",           "Melting",            "What is it called when liquid water turns into a gas"},
    { 3, 2, "Mars",               "Venus",              "Jupiter",            "Mercury",            "Which planet is known as the Red Planet"},
    { 3, 3, "Roots",              "Leaves",             "Flowers",            "Petals",             "Which part of a plant takes in water from the soil"},
    { 3, 4, "0",                  "10",                 "32",                 "100",                "At how many degrees Celsius does water freeze"},
    { 3, 5, "Metamorphosis",      "Photosynthesis",     "Hibernation",        "Migration",          "What is the change from caterpillar to butterfly called"},

    { 4, 0, "Carbon dioxide",     "Oxygen",             "Nitrogen",           "Helium",             "Which gas do plants take in from the air to make food"},
    { 4, 1, "Diamond",            "Gold",               "Iron",               "Quartz",             "Which is the hardest natural substance"},
    { 4, 2, "Vertebrate",         "Invertebrate",       "Insect",             "Arthropod",          "What do we call an animal with a backbone"},
    { 4, 3, "Heart",              "Lungs",              "Liver",              "Kidneys",            "Which organ pumps blood around the body"},
    { 4, 4, "100",                "90",                 "212",                "50",                 "At how many degrees Celsius does water boil at sea level"},
    { 4, 5, "Mercury",            "Venus",              "Mars",               "Earth",              "Which planet is closest to the Sun"},

    { 5, 0, "206",                "186",                "212",                "300",                "How many bones are in the adult human body"},
    { 5, 1, "Photosynthesis",     "Respiration",        "Digestion",          "Germination",        "How do green plants make food from sunlight"},
    { 5, 2, "Nucleus",            "Electron",           "Shell",              "Orbit",              "What is the middle part of an atom called"},
    { 5, 3, "White blood cells",  "Red blood cells",    "Platelets",          "Plasma",             "Which part of the blood fights infection"},
    { 5, 4, "H2O",                "CO2",                "O2",                 "NaCl",               "What is the chemical formula for water"},
    { 5, 5, "Atmosphere",         "Lithosphere",        "Hydrosphere",        "Biosphere",          "What do we call the layer of gases around the Earth"},

    { 6, 0, "Au",                 "Ag",                 "Go",                 "Gd",                 "What is the chemical symbol for gold"},
    { 6, 1, "Skin",               "Liver",              "Brain",              "Lungs",              "Which is the largest organ of the human body"},
    { 6, 2, "Granite",            "Limestone",          "Sandstone",          "Marble",             "Which of these rocks is an igneous rock"},
    { 6, 3, "Element",            "Compound",           "Mixture",            "Solution",           "What is a substance made of only one kind of atom"},
    { 6, 4, "Saturn",             "Jupiter",            "Mars",               "Mercury",            "Which planet has the largest and brightest rings"},
    { 6, 5, "Inclined plane",     "Lever",              "Pulley",             "Wheel and axle",     "Which simple machine is a ramp"},

    { 7, 0, "Na",                 "So",                 "Sd",                 "S",                  "What is the chemical symbol for sodium"},
    { 7, 1, "Elastic potential",  "Kinetic",            "Thermal",            "Sound",              "What kind of energy does a stretched rubber band store"},
    { 7, 2, "Mitochondria",       "Ribosomes",          "Vacuoles",           "Cell walls",         "Which parts of a cell release energy from food"},
    { 7, 3, "7",                  "0",                  "5",                  "14",                 "What is the pH of pure water at 25 degrees Celsius"},
    { 7, 4, "Nitrogen",           "Oxygen",             "Carbon dioxide",     "Argon",              "Which gas makes up most of the Earth's air"},
    { 7, 5, "Newton",             "Joule",              "Watt",               "Pascal",             "What is the unit of force"},

    { 8, 0, "Electron",           "Proton",             "Neutron",            "Photon",             "Which particle has a negative charge"},
    { 8, 1, "NaCl",               "KCl",                "NaOH",               "CaCO3",              "What is the chemical formula for table salt"},
    { 8, 2, "Pancreas",           "Liver",              "Kidney",             "Spleen",             "Which organ makes insulin"},
    { 8, 3, "Law of inertia",     "Law of acceleration", "Law of reaction",   "Law of gravitation", "What is Newton's first law of motion also called"},
    { 8, 4, "Ohm",                "Volt",               "Ampere",             "Watt",               "What is the unit of electrical resistance"},
    { 8, 5, "Arteries",           "Veins",              "Capillaries",        "Nerves",             "Which blood vessels carry blood away from the heart"},

    { 9, 0, "6",                  "8",                  "12",                 "14",                 "What is the atomic number of carbon"},
    { 9, 1, "Mutation",           "Mitosis",            "Meiosis",            "Osmosis",            "What is a change in the DNA sequence of a gene called"},
    { 9, 2, "Distance / time",    "Time / distance",    "Distance x time",    "Mass x acceleration", "Which formula gives average speed"},
    { 9, 3, "Charles Darwin",     "Gregor Mendel",      "Isaac Newton",       "Louis Pasteur",      "Who wrote On the Origin of Species in 1859"},
    { 9, 4, "Fe",                 "Ir",                 "In",                 "I",                  "What is the chemical symbol for iron"},
    { 9, 5, "Joule",              "Watt",               "Newton",             "Volt",               "What is the SI unit of energy"},

    {10, 0, "Meiosis",            "Mitosis",            "Binary fission",     "Budding",            "Which cell division makes egg and sperm cells"},
    {10, 1, "Osmosis",            "Active transport",   "Filtration",         "Transpiration",      "What do we call water diffusing through a partially permeable membrane"},
    {10, 2, "300,000 km/s",       "300 km/s",           "3,000 km/s",         "30,000 km/s",        "About how fast does light travel in a vacuum"},
    {10, 3, "Dmitri Mendeleev",   "John Dalton",        "Antoine Lavoisier",  "Niels Bohr",         "Who published a periodic table of the elements in 1869"},
    {10, 4, "Exothermic",         "Endothermic",        "Reversible",         "Catalytic",          "What is a reaction that gives out heat called"},
    {10, 5, "Ohm's law",          "Hooke's law",        "Boyle's law",        "Charles's law",      "Which law says voltage equals current times resistance"},

    {11, 0, "6.02 x 10^23",       "3.00 x 10^8",        "6.67 x 10^-11",      "1.60 x 10^-19",      "What is the Avogadro constant per mole, to three figures"},
    {11, 1, "Messenger RNA",      "Transfer RNA",       "Ribosomal RNA",      "ATP",                "Which molecule carries the code from DNA to the ribosomes"},
    {11, 2, "About 9.8 m/s^2",    "About 3.7 m/s^2",    "About 1.6 m/s^2",    "About 98 m/s^2",     "How large is the acceleration due to gravity at Earth's surface"},
    {11, 3, "Boyle's law",        "Charles's law",      "Hooke's law",        "Ohm's law",          "Which gas law says pressure times volume is constant at one temperature"},
    {11, 4, "Covalent bond",      "Ionic bond",         "Metallic bond",      "Hydrogen bond",      "Which bond forms when atoms share a pair of electrons"},
    {11, 5, "Chloroplast",        "Mitochondrion",      "Ribosome",           "Golgi body",         "In which organelle does photosynthesis take place"},

    {12, 0, "Coulomb",            "Ampere",             "Volt",               "Farad",              "What is the SI unit of electric charge"},
    {12, 1, "Activation energy",  "Bond energy",        "Kinetic energy",     "Lattice energy",     "What is the least energy needed to start a reaction called"},
    {12, 2, "Mitochondrion",      "Chloroplast",        "Ribosome",           "Nucleus",            "In which organelle does the Krebs cycle take place"},
    {12, 3, "Second law",         "First law",          "Third law",          "Zeroth law",         "Which law of thermodynamics says an isolated system's entropy can't fall"},
    {12, 4, "3",                  "-3",                 "7",                  "11",                 "What is the pH of a solution with 0.001 mol/L of hydrogen ions"},
    {12, 5, "Pauli exclusion principle", "Hund's rule", "Aufbau principle",   "Uncertainty principle", "What forbids two electrons in an atom sharing all four quantum numbers"},
};
// clang-format on
static_assert(banks::FillsEveryLevelInOrder(kRows, 6));

}  // namespace

// Loading the Science rows depends on no earlier step inside this function: the table is a
// compile-time constant, ready before any code runs, so there is no start-up order to respect for
// kRows itself. What the add function needs beforehand is a separate matter that this function
// doesn't check. Editing a row changes what the next call hands over only after a rebuild, because
// the texts are compiled in and not read from a data file.
void SetDefaultScience() {
    // The right answer is known only by its column: it comes third in each row, straight after
    // level and index, and nothing here mixes the choices. Swapping it with a wrong one still
    // leaves four valid strings, so the compiler accepts it. At level 12, index 4, a hydrogen ion
    // concentration of 0.001 mol/L is 10^-3, which gives pH 3, so "3" must stand before "-3".
    // Upper and lower case matter in symbols such as "Na", and a comma inside quotes, as in
    // "300,000 km/s", belongs to the text and doesn't start a new column.
    banks::FillBank(banks::kScience, 5, kRows, AddScienceQuestion);
}

}  // namespace lernova
