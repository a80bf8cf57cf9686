/*
 * Prints the contribution form by sending a fixed table of text lines to the printer in order. The
 * layout is made by hand from blanks and underscores, and the payee's address comes from the table
 * that the help pages also use.
 */
#include "screens/contribution_form.h"

#include "screens/kelvanware_address.h"

namespace quorvel {

// The size has to match the list: a larger one would add empty lines after the form feed.
// PayeeAddress is taken line by line, so a fifth address line needs its own entry and a larger
// size both here and in the header.
const std::array<std::string_view, 55> ContributionForm{
    "Quorvel Version 1.00 - Contribution Form",
    "Please Print Clearly",
    "",
    "Contributor's Information:",
    "",
    "Name           : __________________________________________",
    "",
    "Address        : __________________________________________",
    "",
    "City           : __________________________________________",
    "",
    "State/Prov.    : __________________________________________",
    "",
    "Country        : __________________________________________",
    "",
    "ZIP/Postal     : __________________________________________",
    "",
    "Source Of Program:",
    "",
    "[  ] BBS",
    "",
    "     Name Of BBS    : _____________________________________",
    "",
    "     Brief Location : _____________________________________",
    "",
    "[  ] Shareware Disk Vendor",
    "",
    "     Name Of Vendor : _____________________________________",
    "",
    "     Address        : _____________________________________",
    "",
    "                      _____________________________________",
    "",
    "[  ] Other",
    "",
    "     Please Specify : _____________________________________",
    "",
    "Contribution Information:",
    "",
    "Amount   : ________________________________________________",
    "",
    "Currency : [  ] U.S.     [  ] Canadian",
    "",
    "Method   : [  ] Cash     [  ] Cheque On Canadian Bank",
    "",
    "           [  ] Money Order",
    "",
    "Thank You For Contributing! Your Contribution Will Be Greatly Appreciated!",
    "",
    "Please Mail To :",
    PayeeAddress[0],
    PayeeAddress[1],
    PayeeAddress[2],
    PayeeAddress[3],
    "\f",
};

void printContributionForm(Printer& printer) {
    // The order of the table is the order on paper, so the form feed has to stay last.
    for (std::string_view line : ContributionForm)
        printer.printLine(line);
}

}  // namespace quorvel
