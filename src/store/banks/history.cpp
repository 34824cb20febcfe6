// The built-in History questions: long ago and now for the youngest, then famous people, dates
// and events of American and world history.
#include "store/banks/banks.h"
#include "store/store.h"

namespace lernova {
namespace {

// clang-format off
constexpr banks::BankRow kRows[] = {
    // level, index, answer, wrong1, wrong2, wrong3, question
    { 0, 0, "Dinosaurs",          "Elephants",          "Whales",             "Giraffes",           "Which huge animals lived long ago and are all gone now"},
    { 0, 1, "Horses",             "Rockets",            "Airplanes",          "Helicopters",        "What did people ride on before there were cars"},
    { 0, 2, "Candles",            "Flashlights",        "Light bulbs",        "Lasers",             "What did people use for light before electric lights"},
    { 0, 3, "Castle",             "Barn",               "Tent",               "Shed",               "What is a big, old stone building where a king lived"},
    { 0, 4, "King",               "Farmer",             "Baker",              "Sailor",             "Who wears a crown and rules a kingdom"},
    { 0, 5, "History",            "Music",              "Spelling",           "Science",            "What do we call the story of things that happened long ago"},

    { 1, 0, "George Washington",  "Abraham Lincoln",    "Thomas Jefferson",   "John Adams",         "Who was the first President of the United States"},
    { 1, 1, "Airplane",           "Rocket",             "Helicopter",         "Hot-air balloon",    "What kind of machine did the Wright brothers fly in 1903"},
    { 1, 2, "Letters",            "Emails",             "Text messages",      "Video calls",        "How did people send news far away before there were telephones"},
    { 1, 3, "Egypt",              "France",             "Japan",              "Canada",             "In which country did people long ago build the great pyramids"},
    { 1, 4, "Shields",            "Umbrellas",          "Baskets",            "Ladders",            "What did knights carry to protect themselves in battle"},
    { 1, 5, "Pilgrims",           "Vikings",            "Pirates",            "Romans",             "Who sailed to America on the Mayflower in 1620"},

    { 2, 0, "Christopher Columbus", "Ferdinand Magellan", "James Cook",       "Marco Polo",         "Who sailed across the Atlantic to the Americas in 1492"},
    { 2, 1, "Neil Armstrong",     "Buzz Aldrin",        "Yuri Gagarin",       "John Glenn",         "Who was the first person to walk on the Moon"},
    { 2, 2, "Samurai",            "Cowboys",            "Pirates",            "Gladiators",         "What were the sword-carrying warriors of old Japan called"},
    { 2, 3, "Vikings",            "Romans",             "Aztecs",             "Egyptians",          "Which people from Scandinavia sailed in longships"},
    { 2, 4, "Pharaohs",           "Shoguns",            "Sultans",            "Khans",              "What were the kings of ancient Egypt called"},
    { 2, 5, "France",             "England",            "Spain",              "Italy",              "Which country gave the Statue of Liberty to the United States"},

    { 3, 0, "Abraham Lincoln",    "George Washington",  "Thomas Jefferson",   "Andrew Jackson",     "Who was President of the United States during the Civil War"},
    { 3, 1, "Titanic",            "Lusitania",          "Mayflower",          "Endeavour",          "Which ship sank in 1912 after hitting an iceberg"},
    { 3, 2, "Martin Luther King Jr.", "Malcolm X",      "Frederick Douglass", "John F. Kennedy",    "Who gave the famous 'I Have a Dream' speech in 1963"},
    { 3, 3, "Rosa Parks",         "Harriet Tubman",     "Sojourner Truth",    "Coretta Scott King", "Whose arrest in 1955 started the Montgomery bus boycott"},
    { 3, 4, "Pompeii",            "Athens",             "Sparta",             "Carthage",           "Which Roman town was buried when Mount Vesuvius erupted"},
    { 3, 5, "China",              "England",            "Brazil",             "Canada",             "In which country was paper first made"},

    { 4, 0, "Romans",             "Greeks",             "Egyptians",          "Persians",           "Which ancient people built the Colosseum"},
    { 4, 1, "Yuri Gagarin",       "Neil Armstrong",     "John Glenn",         "Alan Shepard",       "Who was the first person to travel into space, in 1961"},
    { 4, 2, "Paul Revere",        "Benjamin Franklin",  "John Hancock",       "Samuel Adams",       "Whose midnight ride in 1775 is told in a famous poem by Longfellow"},
    { 4, 3, "Harriet Tubman",     "Rosa Parks",         "Susan B. Anthony",   "Clara Barton",       "Which woman escaped slavery and led others north to freedom"},
    { 4, 4, "Greece",             "Italy",              "Egypt",              "France",             "In which country were the first Olympic Games held"},
    { 4, 5, "Great Wall",         "Walls of Troy",      "Berlin Wall",        "Western Wall",       "Which wall was built across northern China to keep out invaders"},

    { 5, 0, "Inca",               "Aztecs",             "Maya",               "Olmecs",             "Which people built the mountain city of Machu Picchu"},
    { 5, 1, "Cleopatra",          "Nefertiti",          "Hatshepsut",         "Boudica",            "Which queen of Egypt was an ally of Julius Caesar and Mark Antony"},
    { 5, 2, "1945",               "1918",               "1939",               "1950",               "In which year did World War II end"},
    { 5, 3, "Thomas Jefferson",   "Benjamin Franklin",  "John Adams",         "James Madison",      "Who was the main author of the Declaration of Independence"},
    { 5, 4, "Jamestown",          "Plymouth",           "Roanoke",            "Boston",             "What was the first lasting English settlement in North America"},
    { 5, 5, "Aztecs",             "Inca",               "Maya",               "Olmecs",             "Which people built the city of Tenochtitlan in Mexico"},

    { 6, 0, "1914",               "1905",               "1918",               "1939",               "In which year did World War I begin"},
    { 6, 1, "France",             "Spain",              "Great Britain",      "Mexico",             "From which country did the US buy the Louisiana Territory in 1803"},
    { 6, 2, "Hadrian",            "Nero",               "Augustus",           "Caligula",           "Which Roman emperor gave his name to a wall across northern England"},
    { 6, 3, "Lewis and Clark",    "Marquette and Jolliet", "Stanley and Livingstone", "Burke and Wills", "Who led the expedition sent by Jefferson to explore the West"},
    { 6, 4, "1066",               "1215",               "1415",               "1588",               "In which year was the Battle of Hastings fought"},
    { 6, 5, "Nile",               "Tigris",             "Ganges",             "Danube",             "Which river's yearly floods made farming possible in ancient Egypt"},

    { 7, 0, "Magna Carta",        "Bill of Rights",     "Domesday Book",      "Act of Union",       "Which charter did King John of England agree to in 1215"},
    { 7, 1, "June",               "September",          "May",                "July",               "What month is Flag Day"},
    { 7, 2, "Civil War",          "War of 1812",        "Revolutionary War",  "Spanish-American War", "Which war was fought between the Union and the Confederacy"},
    { 7, 3, "Winston Churchill",  "Neville Chamberlain", "Clement Attlee",    "David Lloyd George", "Who was the British Prime Minister for most of World War II"},
    { 7, 4, "13th",               "1st",                "19th",               "21st",               "Which amendment to the US Constitution ended slavery"},
    { 7, 5, "Mongol Empire",      "Ottoman Empire",     "Roman Empire",       "Persian Empire",     "Which empire was founded by Genghis Khan"},

    { 8, 0, "1989",               "1961",               "1975",               "1991",               "In which year did the Berlin Wall fall"},
    { 8, 1, "Byzantine Empire",   "Holy Roman Empire",  "Persian Empire",     "Carolingian Empire", "What name do historians give the eastern Roman Empire of the Middle Ages"},
    { 8, 2, "Augustus",           "Julius Caesar",      "Nero",               "Caligula",           "Who was the first emperor of Rome"},
    { 8, 3, "Boston Tea Party",   "Boston Massacre",    "Whiskey Rebellion",  "Shays' Rebellion",   "Which 1773 protest saw colonists throw British cargo into a harbor"},
    { 8, 4, "Joseph Stalin",      "Vladimir Lenin",     "Nikita Khrushchev",  "Leon Trotsky",       "Who led the Soviet Union during World War II"},
    { 8, 5, "Henry VIII",         "Edward VI",          "James I",            "Richard III",        "Which English king broke with the Pope and set up his own church"},

    { 9, 0, "Treaty of Versailles", "Treaty of Paris",  "Treaty of Ghent",    "Treaty of Utrecht",  "Which 1919 treaty set the peace terms for Germany after World War I"},
    { 9, 1, "Martin Luther",      "John Calvin",        "Henry VIII",         "Thomas More",        "Who wrote the Ninety-five Theses in 1517"},
    { 9, 2, "Amelia Earhart",     "Bessie Coleman",     "Amy Johnson",        "Harriet Quimby",     "Who was the first woman to fly solo across the Atlantic"},
    { 9, 3, "1789",               "1776",               "1815",               "1848",               "In which year did the French Revolution begin"},
    { 9, 4, "Sumerians",          "Egyptians",          "Phoenicians",        "Hittites",           "Which ancient people of Mesopotamia invented cuneiform writing"},
    { 9, 5, "Gettysburg Address", "Farewell Address",   "Cross of Gold",      "Four Freedoms",      "Which short speech did Lincoln give at a battlefield in 1863"},

    {10, 0, "Qin Shi Huang",      "Kublai Khan",        "Puyi",               "Hongwu",             "Who was the first emperor of a united China"},
    {10, 1, "1917",               "1905",               "1921",               "1924",               "In which year did the Bolsheviks take power in Russia"},
    {10, 2, "American Revolutionary War", "Seven Years' War", "War of 1812",  "Thirty Years' War",  "Which war was ended by the Treaty of Paris of 1783"},
    {10, 3, "Brown v. Board of Education", "Plessy v. Ferguson", "Marbury v. Madison", "Dred Scott v. Sandford", "Which 1954 Supreme Court case rejected 'separate but equal' segregation"},
    {10, 4, "Mahatma Gandhi",     "Jawaharlal Nehru",   "Muhammad Ali Jinnah", "Subhas Chandra Bose", "Who led India's campaign of nonviolent resistance to British rule"},
    {10, 5, "Hannibal",           "Hamilcar",           "Scipio",             "Pyrrhus",            "Which general led Carthage's army and elephants over the Alps in 218 BC"},

    {11, 0, "1815",               "1805",               "1812",               "1821",               "In which year was the Battle of Waterloo fought"},
    {11, 1, "Stamp Act",          "Sugar Act",          "Tea Act",            "Townshend Acts",     "Which 1765 British law taxed printed papers in the American colonies"},
    {11, 2, "Ming",               "Qing",               "Han",                "Tang",               "Which Chinese dynasty built the Forbidden City"},
    {11, 3, "John F. Kennedy",    "Dwight D. Eisenhower", "Lyndon B. Johnson", "Richard Nixon",     "Who was the US President during the Cuban Missile Crisis"},
    {11, 4, "Michelangelo",       "Raphael",            "Leonardo da Vinci",  "Donatello",          "Which Renaissance artist painted the ceiling of the Sistine Chapel"},
    {11, 5, "Peace of Westphalia", "Peace of Augsburg", "Treaty of Utrecht",  "Treaty of Tordesillas", "Which treaties of 1648 ended the Thirty Years' War"},

    {12, 0, "Treaty of Tordesillas", "Treaty of Utrecht", "Treaty of Paris",  "Treaty of Ghent",    "Which 1494 treaty divided new lands between Spain and Portugal"},
    {12, 1, "Marbury v. Madison", "McCulloch v. Maryland", "Gibbons v. Ogden", "Dred Scott v. Sandford", "Which 1803 Supreme Court case established judicial review"},
    {12, 2, "Qing",               "Ming",               "Han",                "Song",               "Which was the last imperial dynasty of China"},
    {12, 3, "Karl Marx",          "Vladimir Lenin",     "Leon Trotsky",       "Max Weber",          "Who wrote The Communist Manifesto with Friedrich Engels"},
    {12, 4, "1453",               "1389",               "1492",               "1529",               "In which year did the Ottomans capture Constantinople"},
    {12, 5, "Containment",        "Appeasement",        "Isolationism",       "Detente",            "What was the US Cold War policy of stopping the spread of communism"},
};
// clang-format on
static_assert(banks::FillsEveryLevelInOrder(kRows, 6));

}  // namespace

// The table above sits in an unnamed namespace, so no other source file can name kRows; this
// function is the way its rows get out. It takes no arguments, tests no condition and keeps no
// flag of an earlier run, so each call hands over the whole table again, from level 0 to level 12.
// It returns nothing, so a caller can't learn from a return value how the filling went. Changing a
// question means editing its row, not this function.
void SetDefaultHistory() {
    // The rows run by level and then by index, six to a level, so a row's place counted from zero
    // is level * 6 + index: the Flag Day question at level 7, index 1 is row 7 * 6 + 1 = 43 of 78.
    // A row added or dropped in the middle shifts all rows after it and breaks that sum. The
    // static_assert above runs while compiling, so a table that fails it stops the build before
    // this call can ever use it. AddHistoryQuestion is passed by name and not called here; it has
    // to stay paired with kHistory.
    banks::FillBank(banks::kHistory, 5, kRows, AddHistoryQuestion);
}

}  // namespace lernova
