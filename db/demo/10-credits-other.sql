/* Credits and other monthly files: cases the rows of 02, 05, 06 and 07 do
   not show. The credit files (CA, FA, RT, DT), the agreements (CF), the
   per-diems (DA) and the variations (VI) already have rows in January and
   March from those scripts. */

/* The withholdings of account 212104 of the town hall are split over two
   expense fichas with the same court code: the variation of 25.03 on that
   account is still one VI record. */
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE, EXP_TCE) VALUES (96, 1, 'S', '212104', '10007', 'S');

/* A variation posted with neither debit nor credit: VI writes 0.00. */
INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('30.03.2011', 1, '212102', 'IRRF RETIDO A RECOLHER', 10, 0, 0);

COMMIT;
