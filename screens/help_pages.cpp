/*
 * Holds the wording of the ten help topics as constant tables, one line of text with its y
 * position per entry. HelpPages ties each table to a key, a menu entry and a title; the help
 * screen looks a topic up by its key and draws the body between the title at y 11 and the prompt
 * at y 331. Nothing is wrapped or placed at run time, so a reworded paragraph needs its line
 * breaks and y values set again by hand. Menu numbers, prices and settings quoted in the text are
 * plain words that must be kept in step with the program.
 */
#include "screens/help_pages.h"

#include "screens/kelvanware_address.h"

namespace quorvel {

namespace {

// All of the help text lives here. Each line fits the screen from x 11 (63 characters at most)
// and uses only the characters that have an image: no apostrophes, quotes, semicolons or plus
// signs. Lines of a paragraph are 15 pixels apart, paragraphs 30. The address on the page about
// how to contribute is indented by 20 blanks, so its text starts at x 211.

constexpr std::array<HelpLine, 6> WhatIsQuorvel{{
    {"Quorvel is a falling-block game with a difference: every block", 41},
    {"that falls carries a number from 0 to 9. The blocks drop one at", 56},
    {"a time into the Tank, and you steer each one as it falls.", 71},
    {"Three blocks side by side whose numbers match one of the rules", 86},
    {"vanish, and the blocks above them drop. Your aim is to remove", 101},
    {"as many number blocks as you can, so that the Tank never fills.", 116},
}};

// The option numbers, the Tank size of 10 by 12 and the four elimination rules are written out
// here, so a change to any of them has to be repeated in this text. The sixteen lines run from y
// 41 to y 296, which leaves little room above the prompt at y 331.
constexpr std::array<HelpLine, 16> HowToPlay{{
    {"The main menu offers these options. Press 1 to start the game.", 41},
    {"Press 2 to configure the game: switch each elimination rule on", 56},
    {"or off, switch the sound effects on or off, and set the falling", 71},
    {"time interval. Press 3 to read this help, as you are doing now.", 86},
    {"Press 5 to quit the program and return to the operating", 101},
    {"system.", 116},
    {"The playfield, called the Tank, is a rectangle 10 blocks wide", 146},
    {"and 12 blocks high. Number blocks showing 0 to 9 fall from the", 161},
    {"top, one at a time, in the columns from left to right in turn.", 176},
    {"While a block falls, the left and right arrow keys move it one", 191},
    {"column, and a block moved off one side comes back on the other.", 206},
    {"When the block reaches the bottom or lands on another block,", 221},
    {"the next block starts falling from the top.", 236},
    {"Three blocks side by side in a row are eliminated when their", 266},
    {"numbers are all even, all odd, all the same or consecutive.", 281},
    {"To quit a game, press ESC, then press ESC once more.", 296},
}};

// The blanks before the colons pad each name to 30 characters, which puts the four colons under
// one another at x 311. The examples follow the table: 1 + 5 + 7 = 13, 2 + 8 + 6 = 16, (2 + 1) x
// 100 = 300, and 4, 5, 6 read as 456. Adding 1 before multiplying means that three zeros are worth
// 100 by this rule, not nothing.
constexpr std::array<HelpLine, 11> HowIsScoreCalculated{{
    {"Your current score is shown at the lower right of the game", 41},
    {"screen. Every three blocks eliminated score points as follows:", 56},
    {"Three Odd Numbers             : the sum of the three numbers", 86},
    {"Three Even Numbers            : the sum of the three numbers", 101},
    {"Three Same Numbers            : the number plus 1, times 100", 116},
    {"Three Consecutive Numbers     : ascending digits as one number", 131},
    {"Blocks 1, 5 and 7 are three odd numbers: they give 13 points.", 161},
    {"Blocks 2, 8 and 6 are three even numbers: they give 16 points.", 176},
    {"Blocks 2, 2 and 2 are three same numbers: they give 300 points.", 191},
    {"Blocks 4, 5 and 6, in any order, are consecutive: 456 points.", 206},
    {"The game is over when the column for the next block is full.", 231},
}};

// The range and step repeat FallDelays, whose six values go from 0.05 to 0.3, and the last line
// repeats the defaults in Settings: no rule off, sound on, 0.2 seconds. The delays are written
// without a leading zero, as fallDelayText shows them on the configuration screen.
constexpr std::array<HelpLine, 10> HowToConfigure{{
    {"The falling time interval and the elimination rules are set", 41},
    {"under option 2 of the main menu. The falling time interval is", 56},
    {"the time between two successive falls of the block: the smaller", 71},
    {"the interval, the faster the block falls. It can be set from", 86},
    {".05 to .3 second in steps of .05 second, and .15 or .2 second", 101},
    {"is suggested for first-time players. Some elimination rules", 116},
    {"can be switched off to make the game more challenging, but it", 131},
    {"is wise to keep at least two of them on, as the game is quite", 146},
    {"tough otherwise. The sound effects are switched on or off there", 161},
    {"too. Each run starts with all rules and sound on and with .2 s.", 176},
}};

// The amount of $12.95 also stands on the title screen and on the pages about what contributors
// get and about questions, each time as separate text, so these places have to change together.
constexpr std::array<HelpLine, 13> WhyContribute{{
    {"Quorvel is shareware: you may try it out free of charge, and if", 41},
    {"you like it and keep playing it, you are asked to send its", 56},
    {"maker, Kelvanware, a contribution of any amount you choose.", 71},
    {"Contributions are what keep a small maker going. They pay for", 86},
    {"the time spent on improving this game, on answering letters", 101},
    {"from players and on writing new programs. Shareware only works", 116},
    {"when the people who enjoy a program support it, so if Quorvel", 131},
    {"has given you some fun, please do your part. Every contribution", 146},
    {"is read, counted and greatly appreciated.", 161},
    {"As an extra thank-you, every 200th contributor of $12.95 or", 191},
    {"more receives a software program of his or her choice, worth", 206},
    {"up to $50, free of charge. Send in your contribution today:", 221},
    {"yours may be the lucky number!", 236},
}};

// The longest of the ten pages, with seventeen lines down to y 296. Lines that continue an item
// start with two blanks, which sets them at x 31 under the words after the dash. The reference to
// topic 9 depends on that key staying with Questions And Comments in HelpPages.
constexpr std::array<HelpLine, 17> WhatContributorsGet{{
    {"Every contribution is welcome, whatever the amount. Those who", 41},
    {"contribute $12.95 or more also receive the following, as our", 56},
    {"way of saying thank you:", 71},
    {"- A personalised copy of Quorvel", 101},
    {"  with your own name shown on the title screen.", 116},
    {"  It is mailed to you on a disk.", 131},
    {"- Free upgrades", 146},
    {"  to every new version of Quorvel released within one year,", 161},
    {"  mailed to you as soon as it is ready.", 176},
    {"- A small gift", 191},
    {"  from Kelvanware, as a token of our thanks.", 206},
    {"- Free answers to your questions", 221},
    {"  by post, whenever you quote your contribution number", 236},
    {"  (see topic 9, Questions And Comments).", 251},
    {"- Trial copies of further Kelvanware programs", 266},
    {"  as soon as they are ready, so that you can be the first to", 281},
    {"  try them out.", 296},
}};

// The address is spelled out again with its indent inside the strings, because a line is a single
// view and has only a y of its own; the x is the same for the whole page. A change to PayeeAddress
// therefore does not reach these four lines and has to be made here too.
constexpr std::array<HelpLine, 12> HowAndWhereToContribute{{
    {"You may contribute in U.S. or Canadian funds, by a cheque drawn", 41},
    {"on a Canadian bank, by money order or in cash. For cash, please", 56},
    {"use registered mail. Enclose the printed form, or a piece of", 71},
    {"paper with your name, address, telephone number and the source", 86},
    {"of your copy, and mail your contribution to:", 101},
    {"                    Kelvanware", 131},
    {"                    Box 4217, Station Tamarack", 146},
    {"                    Lindenfield, Ontario", 161},
    {"                    Canada  K9Z 3Q7", 176},
    {"Please make cheques and money orders payable to Kelvanware.", 206},
    {"Thank you for your support, and keep those blocks falling!", 236},
    {"To print a contribution form, choose option 4 in the main menu.", 266},
}};

// The text speaks of two rules both before and after the list, so adding or dropping a rule means
// changing those sentences as well. The second rule takes two lines, the second of them indented
// by two blanks to line up with the first.
constexpr std::array<HelpLine, 10> Distributing{{
    {"You are welcome to share Quorvel: give copies to your friends,", 41},
    {"upload it to bulletin board systems and put it in shareware", 56},
    {"libraries. The more people who get to play it, the better.", 71},
    {"Kelvanware only asks that everyone who passes a copy on keeps", 86},
    {"to the two rules below:", 101},
    {"- The program is passed on unchanged, with all of its files.", 131},
    {"- Any charge for a copy stays below $5, just enough to cover", 146},
    {"  the cost of the disk, the copying and the postage.", 161},
    {"Under these two rules you may make any number of copies.", 191},
    {"Thank you for helping Quorvel find new players!", 206},
}};

// Here the address stands at the left margin, so the lines of PayeeAddress can be used as they are
// and follow any change to it. They fill y 191 to 236, right below the line that introduces them;
// a fifth line would need an entry at y 251 and a size of 13.
constexpr std::array<HelpLine, 12> QuestionsAndComments{{
    {"Questions, comments and suggestions about Quorvel are always", 41},
    {"welcome, and every letter is read. Tell us what you like, what", 56},
    {"you would change and what you would like to see in a future", 71},
    {"version: your ideas help to make the next one better for", 86},
    {"everyone who plays it.", 101},
    {"Contributors of $12.95 or more quote their contribution number", 131},
    {"to have questions answered free. Others, please add 75 cents.", 146},
    {"Please write to:", 176},
    {PayeeAddress[0], 191},
    {PayeeAddress[1], 206},
    {PayeeAddress[2], 221},
    {PayeeAddress[3], 236},
}};

// The size equals the number of lines, as in the tables above; a larger one would add entries with
// empty text at y 0.
constexpr std::array<HelpLine, 5> Disclaimer{{
    {"Quorvel is provided as is, without any warranty of any kind,", 41},
    {"either expressed or implied, including but not limited to the", 56},
    {"implied warranties of fitness for a particular purpose.", 71},
    {"Kelvanware is not liable for any results of using this game,", 86},
    {"nor for any loss or damage that may arise from its use.", 101},
}};

}  // namespace

// The order here is the order in the topic menu, which starts at y 51 and steps by 15, so the
// tenth entry stands at y 186. The number in a menu line is only text and has to agree with the
// key beside it. Keys must differ, since the lookup stops at the first match and a second topic
// with the same key could not be opened. The bodies are views of the tables above, which live for
// the whole run, so the views stay valid.
const std::array<HelpPage, 10> HelpPages{{
    {'1', "(1) What Is Quorvel Version 1.00?", "What Is Quorvel Version 1.00?", WhatIsQuorvel},
    {'2', "(2) How To Play the Game?", "How To Play Quorvel Version 1.00?", HowToPlay},
    {'3', "(3) How Is Score Calculated?", "How Is Score Calculated?", HowIsScoreCalculated},
    {'4', "(4) How To Configure The Game?", "How To Configure Quorvel Version 1.00?",
     HowToConfigure},
    {'5', "(5) Contributions - Why?", "Contributions - Why?", WhyContribute},
    {'6', "(6) Contributions - What Do I Get?", "Contributions - What Do I Get?",
     WhatContributorsGet},
    {'7', "(7) Contributions - How And Where?", "Contributions - How And Where?",
     HowAndWhereToContribute},
    {'8', "(8) Distributing Quorvel Version 1.00", "Distributing Quorvel Version 1.00",
     Distributing},
    {'9', "(9) Questions And Comments", "Questions And Comments", QuestionsAndComments},
    {'0', "(0) Disclaimar", "Disclaimar", Disclaimer},
}};

}  // namespace quorvel
