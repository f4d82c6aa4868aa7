/* Liquidations. A reversal row (negative VADEM) stores in NUMSUBA the
   parcel it reverses; the view also gives the reversed liquidation, in
   NUMSUBA, the parcel of the reversal that undid it, so the pair can be
   found from either side. */
CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) AS
SELECT L.PKEMP, L.NUMSUB,
       CASE WHEN L.VADEM < 0 THEN L.NUMSUBA
            ELSE (SELECT MIN(R.NUMSUB) FROM DESLIQ R
                  WHERE R.PKEMP = L.PKEMP AND R.NUMSUBA = L.NUMSUB AND R.VADEM < 0)
       END,
       L.DATAE, L.VADEM
FROM DESLIQ L;

/* Payments with the ficha of their commitment; negative VAPAG reverses a
   payment. */
CREATE VIEW VIEWVAPAG (FICHA, PKEMP, NUMSUB, DTPAG, VAPAG) AS
SELECT P.FICHA, S.PKEMP, S.NUMSUB, S.DTPAG, S.VADEM
FROM DESSUB S
INNER JOIN DESPES P ON P.PKEMP = S.PKEMP;
