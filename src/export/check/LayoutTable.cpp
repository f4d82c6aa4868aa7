#include "export/check/Layouts.h"

namespace kavra {

// The court's record layouts, one row per record type: the type, the catalogue
// code of the file that carries it, and its fields after the type.
//   M      municipality (quoted, width 3)      Qn   quoted text, at most n
//   B      budget reference (year and "00")    Zn   quoted code, exactly n
//   C      competence (year and "01")          Dn   quoted digits, at most n
//   R      reference month (YYYYMM)            Wn   quoted text typed by hand
//   R0     reference month or 0                A    amount, 2 decimals (Ad: d)
//   K      a year and month (YYYYMM), or 00    T    date yyyymmdd or 0
//   N      integer   N?  integer or empty      Y    two-digit year or 0
//   Nn     exactly n digits                    =a|b one of these texts
// A manager without a start date has the competence "00" (an empty year and
// month).
// A competence is the reference month where the movement is one of the month;
// XD's is its commitment's, and January's asset files carry earlier movements.
const LayoutRow kLayoutRows[] = {
    // Registry (.BAS)
    {"101", "GEBAS", "M B N Z2 Z2 D11 Q1 Q1 D10 T K Q40 T Z2 =0|1"},
    {"103", "ORBAS", "M B Z2 Z2 Q80 Q14 Q255 Q8 Q11 Q11 Q50"},
    {"104", "UOBAS", "M B Z2 Z2 Z2 Q80 Q1"},
    {"106", "CBBAS", "M B Z2 Z2 Z4 Z6 Z10 R T A =1|2 =|00|09|10|12 Q255"},
    {"107", "XCBAS", "M B N9 R Q80 A"},
    {"108", "UGBAS", "M B N Z2 Z2 T C Q80 T Q10"},
    {"109", "ODBAS", "M B N Z2 Z2 T D11 Q1 Q1 D10 T K Q40 T Z2"},
    // Budget (.ORC)
    {"200", "DOORC", "M B Q10 A A A T T T"},
    {"201", "REORC", "M B Z2 Z2 Q12 Q120 A"},
    {"202", "DEORC", "M B Z2 Z2 D8 Q120 A"},
    {"203", "PAORC", "M B Z2 Z2 Z2 Z3 Z4 Q1 Z3 Z4 Q1 Q120 Q255 A"},
    {"204", "EPORC", "M B Z2 Z2 Z2 Z3 Z4 Q1 Z3 Z4 D8 A"},
    {"205", "PGORC", "M B Z4 Q120"},
    // Balances (.BAL)
    {"301", "BRBAL", "M B Z2 Z2 Q12 C =\"C\" A A A A A"},
    {"302", "BDBAL",
     "M B Z2 Z2 Z2 Z3 Z4 Q1 Z3 Z4 D8 R Q1"
     " A A A A A A A A A A A A A A A A A A A A A A A"},
    {"303", "RXBAL", "M B Z2 Z2 N? C =\"C\" A A A A"},
    {"304", "DXBAL", "M B Z2 Z2 N? C =\"C\" A A A A"},
    // Revenue receipts (.DCR)
    {"401", "TRDCR", "M B Z2 Z2 Q12 Q8 T C A Q255 Q1 Q25 Q60 Z4 Q6 Z10 Q20 T N"},
    {"402", "ATDCR", "M B Z2 Z2 Q12 Q8 T T C =\"T\" A Q255"},
    {"403", "TXDCR", "M B Z2 Z2 N9 Q8 T C A Q255 Q1 Q25 Q60 Z4 Q6 Z10 Q20 T N"},
    {"404", "AXDCR", "M B Z2 Z2 D9 Q8 T T C =\"T\" A Q255"},
    // Procurement and contracts (.LCO)
    {"501", "LILCO",
     "M T Q15 =\"1\" Q512 A Z11 Q40 Z11 T Z2 Z11 Q40 T Q5 T Q1 Q1 A"
     " Q510 Q510 Q255 Q255"},
    {"502", "PELCO", "M T Q15 Q2 Q1 Q255 T"},
    {"503", "CLLCO", "M Z11 T Z2 Q15 Q1 T Q15"},
    {"504", "MCLCO", "M Z11 T Z2 Z11 Q60 Q255 Q11 Q1 T T"},
    {"505", "LTLCO", "M T Q15 Q1 D25 Q60 Q255 Q11 Q8 Q30 Q2"},
    {"506", "TLLCO", "M T Q15 N Q255 Q10 A A A Q1 D25"},
    {"507", "DLLCO", "M T Q15 B Z2 Z2 Z2 Z3 Z4 Q1 Z3 Z4 D8 A"},
    {"511", "COLCO", "M Z11 D12 T Q1 =\"OR\" D12 T T T Q255 A T =\"O\" Z4 T"},
    {"513", "CTLCO", "M Z11 D12 T D1 D25 Q60 Q255 Q11 Q8 Q30 Q2"},
    // Expense documents (.DCD)
    {"601", "NEDCD",
     "M B Z2 Z2 T D8 R Z2 Z3 Z4 Q1 Z3 Z4 D8 Q1 Q510 A A A Z11 D10 T Q15 T Q1"
     " Q1 Q25 Q60 Q255 Q11 Q8 Q30 Q2 T =\"O\" Z4 Z11"},
    {"602", "NFDCD",
     "M B Z2 Z2 T D8 T Q1 D15 R Q2 Q10 Q10 Q255 =0 D16 Q2 T A A A A A =\"2\""
     " =0 =0"},
    {"603", "IFDCD", "M B Z2 Z2 T D8 T Q1 D15 Z3 Q510 Q10 A A A"},
    {"604", "NPDCD", "M B Z2 Z2 T D8 Z3 D8 R D8 T A A D11 Q40"},
    {"605", "CPDCD", "M B Z2 Z2 T D8 Z3 D8 Z4 Z6 Z10 Q20 R T A =1"},
    {"606", "AEDCD", "M B Z2 Z2 T D8 D8 R T Q1 Q255 A A A"},
    {"607", "EFDCD", "M T N Q1 Z4 Z6 Z10 Q20 Z4 Z6 Z10 A Q255 =1|2"},
    {"608", "RPDCD", "M B Z2 Z2 T D8 Q1 =\"01\" T N A Q255"},
    {"609", "DPDCD", "M B Z2 Z2 T D8 Z3 D8 N9 R A =\"E\""},
    {"610", "ELDCD", "M B Z2 Z2 T D8 T T R Q40 Q255"},
    {"611", "EGDCD", "M B Z2 Z2 T D8 Z3 D8 T R Q40 Q255"},
    {"612", "LQDCD", "M B Z2 Z2 T D8 T R D11 Q40 Z3 A R0 Q2 T A"},
    {"613", "PFDCD", "M B Z2 Z2 T D8 Z3 D8 R Q2 T R A"},
    {"614", "XDDCD", "M B Z2 Z2 N9 Z4 Z6 Z10 Q20 K Q8 T A A =1|2|9"},
    {"615", "XEDCD", "M B Z2 Z2 N9 Z4 Z6 Z10 Q20 T R Q40 Q255"},
    // Additional credits (.CRD)
    {"701", "CACRD", "M B T N Z2 Z2 Z2 Z3 Z4 Q1 Z3 Z4 D8 R Q10 Q10 Q1 Q1 A A A A"},
    {"702", "FACRD", "M B T N Z2 Z2 Z2 Z3 Z4 Q1 Z3 Z4 D8 A"},
    {"703", "RTCRD", "M B T N Z2 Z2 Z2 Z3 Z4 Q1 Z3 Z4 D8 R Q10 =\"R\" A"},
    {"704", "DTCRD", "M B T N Z2 Z2 Z2 Z3 Z4 Q1 Z3 Z4 D8 R A"},
    // Other monthly files (.OUT)
    {"802", "CFOUT", "M T N R Q60 Q15 Q255 T T A Z4 Z6 Z10 A"},
    {"805", "DAOUT", "M B Z2 Z2 D11 D10 T R Q255 Q40 Q2 T T A1 A A T D8 Z3 D8"},
    {"806", "VIOUT", "M B Z2 Z2 N9 T R A"},
    // Works (.OSE)
    {"901", "OSOSE",
     "M T Q1 Z4 B Z2 Z2 Q510 Q1 T A Q25 Q15 Q40 Q11 T Q25 Q60 Q25 Q11 Q255"
     " Q8 Q30 Q2"},
    // Assets (.PAT)
    {"980", "BPPAT", "M Z20 K T Q510 N =1 B Z2 Z2 Q11 Q1 Q1 D10 A"},
    {"981", "BOPAT", "M Z20 T K B Z2 Z2 Q11 Q1 Q1 D10"},
    {"982", "RBPAT", "M Z20 T K B Z2 Z2 Q11 Q1 Q1 D10 =1|2 A Q255"},
    {"983", "BNPAT", "M Z20 B Z2 Z2 T D8 K"},
    // Responsibles (.CTR)
    {"999", "RCCTR", "D11 Q40 Q2 D11 W11 Q40 D14 Q60 D11 Q40 D14 Q60"},
};

QList<LayoutRow> builtInLayoutRows() {
    return QList<LayoutRow>(std::begin(kLayoutRows), std::end(kLayoutRows));
}

} // namespace kavra
