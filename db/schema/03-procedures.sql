SET TERM ^ ;

/* One row per revenue ficha for the period DTINI..DTFIM:
   N2..N6    the ficha's revenue code cut to level 2 (origin), 3 (species),
             4 (rubric), 5 (alinea: digits 5-6) and 6 (sub-alinea: digits 7
             onwards), later digits replaced by zeros and the code's layout
             kept; NULL when the code has no detail at that level;
   ORCADA_INICIAL  the approved estimate (RECORC) of the ficha's code and
             entity, given to the lowest ficha of that code and entity so
             that it is counted once;
   MES       entries (RECEIT.VAREC) dated DTINI..DTFIM;
   ATUAL     entries dated up to DTFIM. */
CREATE PROCEDURE RECEITA_NIVEL (DTINI DATE, DTFIM DATE)
RETURNS (
  FICHA           INTEGER,
  N2              VARCHAR(13),
  N3              VARCHAR(13),
  N4              VARCHAR(13),
  N5              VARCHAR(13),
  N6              VARCHAR(13),
  ORCADA_INICIAL  DOUBLE PRECISION,
  MES             DOUBLE PRECISION,
  ATUAL           DOUBLE PRECISION)
AS
  DECLARE CODRE VARCHAR(13);
  DECLARE EMPRESA INTEGER;
  DECLARE C CHAR(1);
  DECLARE I INTEGER;
  DECLARE DIGITS INTEGER;
  DECLARE LVL INTEGER;
  DECLARE M2 VARCHAR(13);
  DECLARE M3 VARCHAR(13);
  DECLARE M4 VARCHAR(13);
  DECLARE M5 VARCHAR(13);
  DECLARE M6 VARCHAR(13);
  DECLARE Z2 SMALLINT;
  DECLARE Z3 SMALLINT;
  DECLARE Z4 SMALLINT;
  DECLARE Z5 SMALLINT;
  DECLARE Z6 SMALLINT;
BEGIN
  FOR SELECT R.FICHA, R.CODRE, R.EMPRESA FROM RECDIS R
      INTO :FICHA, :CODRE, :EMPRESA
  DO
  BEGIN
    M2 = ''; M3 = ''; M4 = ''; M5 = ''; M6 = '';
    Z2 = 0; Z3 = 0; Z4 = 0; Z5 = 0; Z6 = 0;
    DIGITS = 0;
    I = 1;
    WHILE (I <= CHAR_LENGTH(CODRE)) DO
    BEGIN
      C = SUBSTRING(CODRE FROM I FOR 1);
      IF (C BETWEEN '0' AND '9') THEN
      BEGIN
        DIGITS = DIGITS + 1;
        LVL = CASE WHEN DIGITS <= 4 THEN DIGITS WHEN DIGITS <= 6 THEN 5 ELSE 6 END;
        IF (C <> '0') THEN
        BEGIN
          IF (LVL = 2) THEN Z2 = 1;
          IF (LVL = 3) THEN Z3 = 1;
          IF (LVL = 4) THEN Z4 = 1;
          IF (LVL = 5) THEN Z5 = 1;
          IF (LVL = 6) THEN Z6 = 1;
        END
        M2 = M2 || IIF(LVL <= 2, C, '0');
        M3 = M3 || IIF(LVL <= 3, C, '0');
        M4 = M4 || IIF(LVL <= 4, C, '0');
        M5 = M5 || IIF(LVL <= 5, C, '0');
        M6 = M6 || C;
      END
      ELSE
      BEGIN
        M2 = M2 || C; M3 = M3 || C; M4 = M4 || C; M5 = M5 || C; M6 = M6 || C;
      END
      I = I + 1;
    END
    N2 = IIF(Z2 = 1, M2, NULL);
    N3 = IIF(Z3 = 1, M3, NULL);
    N4 = IIF(Z4 = 1, M4, NULL);
    N5 = IIF(Z5 = 1, M5, NULL);
    N6 = IIF(Z6 = 1, M6, NULL);

    ORCADA_INICIAL = 0;
    IF (NOT EXISTS (SELECT 1 FROM RECDIS X
                    WHERE X.CODRE = :CODRE AND X.EMPRESA IS NOT DISTINCT FROM :EMPRESA
                      AND X.FICHA < :FICHA)) THEN
      SELECT COALESCE(SUM(O.TOTOR), 0) FROM RECORC O
      WHERE O.CODRE = :CODRE AND O.EMPRESA IS NOT DISTINCT FROM :EMPRESA
      INTO :ORCADA_INICIAL;

    SELECT COALESCE(SUM(IIF(E.DTLAN >= :DTINI, E.VAREC, 0)), 0), COALESCE(SUM(E.VAREC), 0)
    FROM RECEIT E
    WHERE E.FICHA = :FICHA AND E.DTLAN <= :DTFIM
    INTO :MES, :ATUAL;

    SUSPEND;
  END
END^

/* Amount still to be paid per commitment on DTFIM: for a commitment row,
   its amount plus its annulments minus the payments booked on it and on
   its annulments (reversed payments are negative, so they count back);
   an annulment row is returned too, with APAGAR 0, because its amount
   already counts in the commitment it annuls. Only movements dated up to
   DTFIM count. DTINI, when given, keeps the commitments dated from it.
   Each sum reads only the rows of its commitment, through the commitment's
   key: left to itself the optimizer may also walk the date index, which
   reads every movement up to DTFIM once per commitment. */
CREATE PROCEDURE SITUACAO (DTFIM DATE, DTINI DATE = NULL)
RETURNS (
  PKEMP   INTEGER,
  APAGAR  DOUBLE PRECISION)
AS
  DECLARE VADEM DOUBLE PRECISION;
  DECLARE ANULADO DOUBLE PRECISION;
  DECLARE PAGO DOUBLE PRECISION;
  DECLARE PAGO_ANULACOES DOUBLE PRECISION;
BEGIN
  FOR SELECT P.PKEMP, COALESCE(P.VADEM, 0) FROM DESPES P
      WHERE P.DATAE <= :DTFIM AND (:DTINI IS NULL OR P.DATAE >= :DTINI)
      INTO :PKEMP, :VADEM
  DO
  BEGIN
    IF (VADEM < 0) THEN
      APAGAR = 0;
    ELSE
    BEGIN
      SELECT COALESCE(SUM(A.VADEM), 0) FROM DESPES A
      WHERE A.PKEMPA = :PKEMP AND A.VADEM < 0 AND A.DATAE <= :DTFIM
      PLAN (A INDEX (IX_DESPES_PKEMPA))
      INTO :ANULADO;
      SELECT COALESCE(SUM(S.VADEM), 0) FROM DESSUB S
      WHERE S.PKEMP = :PKEMP AND S.DTPAG <= :DTFIM
      PLAN (S INDEX (PK_DESSUB))
      INTO :PAGO;
      SELECT COALESCE(SUM(S.VADEM), 0) FROM DESPES A
      INNER JOIN DESSUB S ON S.PKEMP = A.PKEMP
      WHERE A.PKEMPA = :PKEMP AND A.VADEM < 0 AND S.DTPAG <= :DTFIM
      PLAN JOIN (A INDEX (IX_DESPES_PKEMPA), S INDEX (PK_DESSUB))
      INTO :PAGO_ANULACOES;
      APAGAR = VADEM + ANULADO - PAGO - PAGO_ANULACOES;
    END
    SUSPEND;
  END
END^

SET TERM ; ^
