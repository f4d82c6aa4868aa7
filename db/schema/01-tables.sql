/* Tables of the host accounting database (one database per financial year)
   and the export module's own registration tables (KAVRA_*, ORGAO_PRESTACAO).

   Conventions:
   - amounts are DOUBLE PRECISION, dates DATE;
   - ledger accounts (BALCO) are six-character texts; bank and cash
     accounts begin with 3, cash accounts with 3111;
   - economic classifications (CATEC) keep their dots: 3.3.90.30.00;
   - key columns are NOT NULL; every other column is nullable or has a
     default, so a row can be stored naming only the columns it needs. */

/* ---------------------------------------------------------------------
   Client record and organs
   --------------------------------------------------------------------- */

/* The single client record of the host product; BLOQBANCO = 'S' locks the
   database for maintenance (see the lock triggers). */
CREATE TABLE CADCLI (
  MEXER      INTEGER,
  CLNT1      VARCHAR(80),
  ENDERE     VARCHAR(80),
  CIDADE     VARCHAR(40),
  UF         CHAR(2),
  CGC        VARCHAR(18),
  BLOQBANCO  CHAR(1) DEFAULT 'N',
  BLOQNOME   VARCHAR(40),
  BLOQMSG    VARCHAR(255)
);

/* Organs that render accounts to the audit court; 'AA' is the town hall.
   Columns in the order the registration form shows them. */
CREATE TABLE ORGAO_PRESTACAO (
  CODIGO_MUN_ORG  INTEGER,
  NOME_ORG        VARCHAR(80),
  CNPJ_ORG        VARCHAR(18),
  ENDERECO_ORG    VARCHAR(255),
  CEP_ORG         VARCHAR(8),
  FONE_ORG        VARCHAR(11),
  FAX_ORG         VARCHAR(11),
  EMAIL_ORG       VARCHAR(50),
  TIPO_ORG        VARCHAR(2),
  CODIGO_ORG      VARCHAR(2) NOT NULL,
  CONSTRAINT PK_ORGAO_PRESTACAO PRIMARY KEY (CODIGO_ORG)
);

/* Accounting entities. CODIGO_ORG is typed freely by the user and may be
   empty or blank, so it has no foreign key. */
CREATE TABLE TABEMPRESA (
  EMPRESA      INTEGER NOT NULL,
  NOME         VARCHAR(80) NOT NULL,
  CODIGO_ORG   VARCHAR(2),
  ADM          CHAR(1),
  CPF_AUTORID  VARCHAR(18),
  CPF_ORDENA   VARCHAR(18),
  NOME_ORDENA  VARCHAR(40),
  CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);

/* Budget units (branch, host organ, unit). CODLO is the seven-character
   code PODER || ORGAO || UNIDADE that expense fichas carry as well. */
CREATE TABLE TABUNIDADE (
  PODER       VARCHAR(2) NOT NULL,
  ORGAO       VARCHAR(3) NOT NULL,
  UNIDADE     VARCHAR(2) NOT NULL,
  CODLO       VARCHAR(7),
  NOME        VARCHAR(60),
  CODAUDESP   INTEGER,
  LEI_NUMERO  INTEGER,
  DT_LEI      DATE,
  CONSTRAINT PK_TABUNIDADE PRIMARY KEY (PODER, ORGAO, UNIDADE)
);
CREATE UNIQUE INDEX UK_TABUNIDADE_CODLO ON TABUNIDADE (CODLO);

/* ---------------------------------------------------------------------
   Classifications and budget
   --------------------------------------------------------------------- */

CREATE TABLE TABCATEC (
  CATEC  VARCHAR(12) NOT NULL,
  NOME   VARCHAR(60) NOT NULL,
  CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC)
);

/* Projects (first digit 1) and activities (2) with their indicator. */
CREATE TABLE TABPROJATIV (
  PROJATIV   VARCHAR(4) NOT NULL,
  NOME       VARCHAR(255),
  INDICADOR  VARCHAR(500),
  CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

CREATE TABLE TABPROGRAMA (
  PROGRAMA  VARCHAR(4) NOT NULL,
  NOME      VARCHAR(255),
  CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

/* Host fund sources and the court's source code mapped to each. */
CREATE TABLE FONCODIGO (
  FONCODIGO      VARCHAR(4) NOT NULL,
  FONCODIGODESC  VARCHAR(250) NOT NULL,
  TIPO           VARCHAR(1) NOT NULL,
  FONCODIGOTCE   VARCHAR(4),
  CONSTRAINT PK_FONCODIGO PRIMARY KEY (FONCODIGO)
);

/* Budget law parameters; the first row is the one in force. */
CREATE TABLE PARAMORC (
  LEI           VARCHAR(10),
  PERCE         DOUBLE PRECISION,
  DTLEI         DATE,
  DTPUBLICACAO  DATE
);

/* Approved expense budget, one row per classification and sphere
   (ESFERA 10 or 20 fiscal, 30 social security). */
CREATE TABLE DESORC (
  EMPRESA    INTEGER,
  FUNCAO     VARCHAR(2),
  SUBFUNCAO  VARCHAR(3),
  PROGRAMA   VARCHAR(4),
  PROJATIV   VARCHAR(4),
  ACAO       VARCHAR(4),
  CATEC      VARCHAR(12),
  ESFERA     INTEGER,
  DOTAC      DOUBLE PRECISION DEFAULT 0
);

/* Revenue codes; CODRE like 1.1.1.2.02.00. */
CREATE TABLE RECTAB (
  CODRE  VARCHAR(13) NOT NULL,
  NOMRE  VARCHAR(60),
  CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

/* Approved revenue estimate by code and entity. */
CREATE TABLE RECORC (
  CODRE    VARCHAR(13),
  EMPRESA  INTEGER,
  TOTOR    DOUBLE PRECISION DEFAULT 0
);
CREATE INDEX IX_RECORC_CODRE ON RECORC (CODRE, EMPRESA);

/* Decrees that open credits or move appropriations. */
CREATE TABLE CADDECRETO (
  DECRETO  INTEGER NOT NULL,
  LEI      VARCHAR(10),
  DTLEI    DATE,
  CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

/* ---------------------------------------------------------------------
   Fichas (revenue and expense items of an entity)
   --------------------------------------------------------------------- */

/* Expense fichas: EXTRA 'N' is a budget appropriation with its full
   classification, 'S' an extra-budget item (deposits, withholdings) with
   its ledger account and the court's code. */
CREATE TABLE DESDIS (
  FICHA      INTEGER NOT NULL,
  EMPRESA    INTEGER,
  EXTRA      CHAR(1) DEFAULT 'N',
  PODER      VARCHAR(2),
  ORGAO      VARCHAR(3),
  UNIDADE    VARCHAR(2),
  CODLO      VARCHAR(7),
  FUNCAO     VARCHAR(2),
  SUBFUNCAO  VARCHAR(3),
  PROGRAMA   VARCHAR(4),
  PROJATIV   VARCHAR(4),
  ACAO       VARCHAR(4),
  CATEC      VARCHAR(12),
  FONCODIGO  VARCHAR(4),
  CREDITO    VARCHAR(2),
  DOTAC      DOUBLE PRECISION DEFAULT 0,
  BALCO      VARCHAR(6),
  BALCO_TCE  VARCHAR(18),
  EXP_TCE    CHAR(1),
  CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA),
  CONSTRAINT FK_DESDIS_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);
CREATE INDEX IX_DESDIS_BALCO ON DESDIS (BALCO, EMPRESA);
CREATE INDEX IX_DESDIS_UNIDADE ON DESDIS (PODER, ORGAO, UNIDADE);

/* Revenue fichas, same split by EXTRA. */
CREATE TABLE RECDIS (
  FICHA      INTEGER NOT NULL,
  CODRE      VARCHAR(13) NOT NULL,
  EMPRESA    INTEGER,
  EXTRA      CHAR(1) DEFAULT 'N',
  BALCO      VARCHAR(6),
  BALCO_TCE  VARCHAR(18),
  EXP_TCE    CHAR(1),
  CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA),
  CONSTRAINT FK_RECDIS_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);
CREATE INDEX IX_RECDIS_BALCO ON RECDIS (BALCO, EMPRESA);
CREATE INDEX IX_RECDIS_CODRE ON RECDIS (CODRE, EMPRESA);

/* Changes of appropriations: IE 1 annulment funding a credit, 2 excess
   revenue, 3 and 5 surplus, 4 credit operation, 8 and 9 reallocations;
   the sign of VALOR says whether the ficha gains or loses. */
CREATE TABLE DESALD (
  FICHA    INTEGER,
  DTLAN    DATE,
  IE       INTEGER,
  DECRETO  INTEGER,
  VALOR    DOUBLE PRECISION DEFAULT 0,
  CONSTRAINT FK_DESALD_DESDIS FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA)
);
CREATE INDEX IX_DESALD_DTLAN ON DESALD (DTLAN);

/* ---------------------------------------------------------------------
   Suppliers, accounts, contracts, procurement, works, agreements
   --------------------------------------------------------------------- */

/* Creditors and other parties. TIPO_EMPRESA and CODTIP hold digits only
   ('1' company, '2' person) or nothing. */
CREATE TABLE DESFOR (
  CODIF         INTEGER NOT NULL,
  NOME          VARCHAR(100),
  INSMF         VARCHAR(20),
  TIPO_EMPRESA  VARCHAR(1),
  CODTIP        VARCHAR(2),
  ENDER         VARCHAR(255),
  TELEF         VARCHAR(20),
  CEP           VARCHAR(10),
  CEPCI         VARCHAR(40),
  UF            CHAR(2),
  BANCO         VARCHAR(4),
  AGENC         VARCHAR(10),
  CONTA         VARCHAR(20),
  CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);

CREATE TABLE VINGRUPO (
  VINGRUPO  INTEGER NOT NULL,
  NOME      VARCHAR(60),
  CONSTRAINT PK_VINGRUPO PRIMARY KEY (VINGRUPO)
);

CREATE TABLE VINCODIGO (
  VINGRUPO   INTEGER NOT NULL,
  VINCODIGO  INTEGER NOT NULL,
  NOME       VARCHAR(60),
  CONSTRAINT PK_VINCODIGO PRIMARY KEY (VINGRUPO, VINCODIGO),
  CONSTRAINT FK_VINCODIGO_VINGRUPO FOREIGN KEY (VINGRUPO) REFERENCES VINGRUPO (VINGRUPO)
);

/* Bank and cash accounts. BANCO '000' marks an account outside any bank;
   TIPO is the host's kind of account (ED, SD, PR, ...). */
CREATE TABLE DESCON (
  CONTA         INTEGER NOT NULL,
  EMPRESA       INTEGER,
  BANCO         VARCHAR(4),
  AGENCIA       VARCHAR(10),
  CONTAC        VARCHAR(20),
  DTLAN         DATE,
  SALDOINICIAL  DOUBLE PRECISION DEFAULT 0,
  TIPO          VARCHAR(2),
  BALCO         VARCHAR(6),
  RECUR         VARCHAR(255),
  VINGRUPO      INTEGER,
  VINCODIGO     INTEGER,
  CONSTRAINT PK_DESCON PRIMARY KEY (CONTA),
  CONSTRAINT FK_DESCON_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);

CREATE TABLE CONTRATOS (
  CODIGO   VARCHAR(20) NOT NULL,
  EMPRESA  INTEGER,
  CODIF    INTEGER,
  DTASSI   DATE,
  TIPOCO   VARCHAR(2),
  VIGENI   DATE,
  VIGENF   DATE,
  OBJETO   VARCHAR(500),
  VALCON   DOUBLE PRECISION,
  NUMOBRA  INTEGER,
  CONSTRAINT PK_CONTRATOS PRIMARY KEY (CODIGO)
);

/* Procurement processes. MODLIC, DISCR7 and TIPOPUBL keep the host's
   spelling (exact values such as 'CCO2', 'Menor Preco Global'). */
CREATE TABLE CADLIC (
  NUMLIC    VARCHAR(20) NOT NULL,
  NUMPRO    VARCHAR(20),
  MODLIC    VARCHAR(4),
  DISCR7    VARCHAR(40),
  DISCR     VARCHAR(1000),
  VALOR     DOUBLE PRECISION,
  DATAE     DATE,
  HORABE    TIME,
  DTENV     DATE,
  DTADJ     DATE,
  DTHOM     DATE,
  TIPOPUBL  VARCHAR(40),
  NOMPUBL   VARCHAR(255),
  NROPUBL   VARCHAR(20),
  DTPUB     DATE,
  CONSTRAINT PK_CADLIC PRIMARY KEY (NUMLIC)
);
CREATE INDEX IX_CADLIC_DTHOM ON CADLIC (DTHOM);

/* Procurement commissions; TIPO 'P' permanent, 'E' special. */
CREATE TABLE COMISSAO (
  CODCOMISS  INTEGER NOT NULL,
  DATA       DATE,
  PORTARIA   VARCHAR(20),
  TIPO       VARCHAR(1),
  DT_INI_PI  DATE,
  DT_FIM_PI  DATE,
  CONSTRAINT PK_COMISSAO PRIMARY KEY (CODCOMISS)
);

CREATE TABLE MEMBROS (
  CODCOMISS  INTEGER NOT NULL,
  CPF        VARCHAR(14),
  NOME       VARCHAR(80),
  ENDERECO   VARCHAR(255),
  TELEFONE   VARCHAR(20),
  CARGO      VARCHAR(40),
  CONSTRAINT FK_MEMBROS_COMISSAO FOREIGN KEY (CODCOMISS) REFERENCES COMISSAO (CODCOMISS)
);

CREATE TABLE LICITCOMISS (
  NUMLIC     VARCHAR(20) NOT NULL,
  CODCOMISS  INTEGER NOT NULL,
  CONSTRAINT PK_LICITCOMISS PRIMARY KEY (NUMLIC, CODCOMISS),
  CONSTRAINT FK_LICITCOMISS_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC),
  CONSTRAINT FK_LICITCOMISS_COMISSAO FOREIGN KEY (CODCOMISS) REFERENCES COMISSAO (CODCOMISS)
);

/* Bidders of a process (NOME as written in the process). */
CREATE TABLE PROLIC (
  NUMLIC  VARCHAR(20) NOT NULL,
  CODIF   INTEGER NOT NULL,
  NOME    VARCHAR(100),
  CONSTRAINT PK_PROLIC PRIMARY KEY (NUMLIC, CODIF),
  CONSTRAINT FK_PROLIC_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);

/* Item catalogue. */
CREATE TABLE CADEST (
  CADPRO  VARCHAR(20) NOT NULL,
  DISC1   VARCHAR(500),
  UNID1   VARCHAR(10),
  CONSTRAINT PK_CADEST PRIMARY KEY (CADPRO)
);

/* Items quoted in a process by a supplier, with the ficha that pays them;
   SUBEM 1 marks the winning quotation. */
CREATE TABLE CADPRO (
  NUMLIC  VARCHAR(20) NOT NULL,
  ITEM    INTEGER,
  CADPRO  VARCHAR(20),
  CODIF   INTEGER,
  QUAN1   DOUBLE PRECISION,
  VAUN1   DOUBLE PRECISION,
  VATO1   DOUBLE PRECISION,
  SUBEM   SMALLINT DEFAULT 0,
  FICHA   INTEGER,
  CONSTRAINT FK_CADPRO_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);

/* Public works of the host (contracts and commitments point here). */
CREATE TABLE CADOBRA (
  SEQUENCIAL  INTEGER NOT NULL,
  DESCRICAO   VARCHAR(255),
  DATAINI     DATE,
  DATACON     DATE,
  CONSTRAINT PK_CADOBRA PRIMARY KEY (SEQUENCIAL)
);

/* Agreements with other parties. */
CREATE TABLE CADCONV (
  CONVENIO  INTEGER NOT NULL,
  NUMCONV   VARCHAR(20),
  CODIF     INTEGER,
  DATA      DATE,
  ESPECIF   VARCHAR(500),
  DTPUB     DATE,
  DTVENC    DATE,
  VALOR     DOUBLE PRECISION,
  CONSTRAINT PK_CADCONV PRIMARY KEY (CONVENIO)
);

/* ---------------------------------------------------------------------
   Revenue and expense execution
   --------------------------------------------------------------------- */

/* Revenue entries: positive VAREC is a receipt, negative an annulment. */
CREATE TABLE RECEIT (
  FICHA   INTEGER,
  NLANC   INTEGER,
  DTLAN   DATE,
  DTREC   DATE,
  HISTO   VARCHAR(255),
  VAREC   DOUBLE PRECISION DEFAULT 0,
  CONTA   INTEGER,
  CHEQUE  VARCHAR(20),
  CODIF   INTEGER,
  PKEMP   INTEGER,
  CONSTRAINT FK_RECEIT_RECDIS FOREIGN KEY (FICHA) REFERENCES RECDIS (FICHA)
);
CREATE INDEX IX_RECEIT_DTLAN ON RECEIT (DTLAN);

/* Commitments. A row with negative VADEM annuls (part of) the commitment
   PKEMPA. SATUA is the ficha's balance after the movement. The supplier,
   contract, process, work and agreement are plain references: rows whose
   parent is missing are kept and simply fall out of inner joins. */
CREATE TABLE DESPES (
  PKEMP            INTEGER NOT NULL,
  NEMPG            INTEGER,
  DATAE            DATE,
  FICHA            INTEGER,
  CODIF            INTEGER,
  CATEC            VARCHAR(12),
  TPEM             VARCHAR(2),
  PRODU            VARCHAR(1000),
  VADEM            DOUBLE PRECISION DEFAULT 0,
  SATUA            DOUBLE PRECISION,
  PKEMPA           INTEGER,
  CONTRATO         VARCHAR(20),
  NUMLIC           VARCHAR(20),
  LICIT            VARCHAR(30),
  CODOBRA          INTEGER,
  CONVENIO         INTEGER,
  KAVRA_TIPOFOLHA  VARCHAR(20),
  CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP),
  CONSTRAINT FK_DESPES_DESDIS FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA)
);
CREATE INDEX IX_DESPES_DATAE ON DESPES (DATAE);
CREATE INDEX IX_DESPES_PKEMPA ON DESPES (PKEMPA);

CREATE TABLE DESPESITEM (
  PKEMP    INTEGER NOT NULL,
  ITEM     INTEGER NOT NULL,
  DESCR    VARCHAR(1000),
  UND      VARCHAR(10),
  QTD      DOUBLE PRECISION,
  VLUNIT   DOUBLE PRECISION,
  VLTOTAL  DOUBLE PRECISION,
  CONSTRAINT PK_DESPESITEM PRIMARY KEY (PKEMP, ITEM),
  CONSTRAINT FK_DESPESITEM_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);

/* Liquidations of a commitment, one row per parcel NUMSUB. A reversal has
   a negative VADEM and names in NUMSUBA the parcel it reverses. */
CREATE TABLE DESLIQ (
  PKEMP    INTEGER NOT NULL,
  NUMSUB   INTEGER NOT NULL,
  NUMSUBA  INTEGER,
  DATAE    DATE,
  VADEM    DOUBLE PRECISION DEFAULT 0,
  CONSTRAINT PK_DESLIQ PRIMARY KEY (PKEMP, NUMSUB),
  CONSTRAINT FK_DESLIQ_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
CREATE INDEX IX_DESLIQ_DATAE ON DESLIQ (DATAE);
CREATE INDEX IX_DESLIQ_NUMSUBA ON DESLIQ (PKEMP, NUMSUBA);

/* Payments of a commitment, one row per parcel. A negative VADEM reverses
   a payment; it is booked on the annulment row of the commitment. */
CREATE TABLE DESSUB (
  PKEMP   INTEGER NOT NULL,
  NUMSUB  INTEGER NOT NULL,
  DTPAG   DATE,
  VADEM   DOUBLE PRECISION DEFAULT 0,
  CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB),
  CONSTRAINT FK_DESSUB_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
CREATE INDEX IX_DESSUB_DTPAG ON DESSUB (DTPAG);

/* Invoices attached to a commitment parcel. */
CREATE TABLE NOTA (
  PKEMP       INTEGER NOT NULL,
  NUMSUB      INTEGER,
  NOTA        VARCHAR(20),
  SERIE_SELO  VARCHAR(5),
  DTLAN       DATE,
  VALOR       DOUBLE PRECISION DEFAULT 0,
  CONSTRAINT FK_NOTA_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
CREATE INDEX IX_NOTA_DTLAN ON NOTA (DTLAN);

/* Payment orders. COMP 'S' marks an order whose cheques are split among
   several commitments through RATEIO_PAGAMENTO. */
CREATE TABLE ORDPAG (
  ORDPG  INTEGER NOT NULL,
  DTPAG  DATE,
  COMP   CHAR(1) DEFAULT 'N',
  CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG)
);

/* Parcels paid by a payment order. */
CREATE TABLE SUBORD (
  PKEMP   INTEGER NOT NULL,
  NUMSUB  INTEGER NOT NULL,
  ORDPG   INTEGER,
  CONSTRAINT PK_SUBORD PRIMARY KEY (PKEMP, NUMSUB),
  CONSTRAINT FK_SUBORD_ORDPAG FOREIGN KEY (ORDPG) REFERENCES ORDPAG (ORDPG)
);

/* Allocation of the cheques of a payment to the commitment parcels they
   pay, with the account used. ID identifies the allocation; it is empty
   while the order has not been split among its commitments. CHEQN holds
   the cheque number, or the word DESCONTO for the part withheld. */
CREATE TABLE RATEIO_PAGAMENTO (
  ID      INTEGER,
  ORDPG   INTEGER,
  PKEMP   INTEGER,
  NUMSUB  INTEGER,
  DTLAN   DATE,
  CONTA   INTEGER,
  CHEQN   VARCHAR(20),
  VALOR   DOUBLE PRECISION DEFAULT 0,
  CONSTRAINT FK_RATEIO_PAGAMENTO_ORDPAG FOREIGN KEY (ORDPG) REFERENCES ORDPAG (ORDPG)
);
CREATE INDEX IX_RATEIO_PAGAMENTO_PKEMP ON RATEIO_PAGAMENTO (PKEMP, NUMSUB);
CREATE INDEX IX_RATEIO_PAGAMENTO_DTLAN ON RATEIO_PAGAMENTO (DTLAN);

/* Deductions withheld from a payment and credited to an extra-budget
   revenue ficha (FICHA is a RECDIS ficha). */
CREATE TABLE DESCSUB (
  PKEMP  INTEGER NOT NULL,
  FICHA  INTEGER,
  VALOR  DOUBLE PRECISION DEFAULT 0,
  CONSTRAINT FK_DESCSUB_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);

/* Transfers between bank accounts and between entities. */
CREATE TABLE TRANSFERENCIA (
  NTRANSF       INTEGER NOT NULL,
  DTLAN         TIMESTAMP,
  CONTAORIGEM   INTEGER,
  CONTADESTINO  INTEGER,
  CHEQN         VARCHAR(20),
  VALOR         DOUBLE PRECISION DEFAULT 0,
  NOME          VARCHAR(255),
  CONSTRAINT PK_TRANSFERENCIA PRIMARY KEY (NTRANSF)
);

CREATE TABLE TRANSFENTIDADE (
  TRANSFENTIDADE  INTEGER NOT NULL,
  DTLAN           TIMESTAMP,
  CONTAORIGEM     INTEGER,
  CONTADESTINO    INTEGER,
  CHEQUE          VARCHAR(20),
  VALOR           DOUBLE PRECISION DEFAULT 0,
  HISTO           VARCHAR(255),
  CONSTRAINT PK_TRANSFENTIDADE PRIMARY KEY (TRANSFENTIDADE)
);

/* Daily ledger postings. IE 1, 2 and 3 are the opening entries of the
   year, 10 the variations independent of the budget. */
CREATE TABLE CONDIA (
  DATAE    DATE,
  EMPRESA  INTEGER,
  BALCO    VARCHAR(6),
  TITCO    VARCHAR(100),
  IE       INTEGER,
  DEBIT    DOUBLE PRECISION DEFAULT 0,
  CREDI    DOUBLE PRECISION DEFAULT 0
);
CREATE INDEX IX_CONDIA_BALCO ON CONDIA (BALCO, EMPRESA, DATAE);

/* ---------------------------------------------------------------------
   Assets
   --------------------------------------------------------------------- */

CREATE TABLE PT_CADPAT (
  CODIGO_PAT      INTEGER NOT NULL,
  DISCR_PAT       VARCHAR(1000),
  CODIGO_TIP_PAT  INTEGER,
  EMPRESA_PAT     INTEGER,
  NEMPG_PAT       VARCHAR(12),
  CONSTRAINT PK_PT_CADPAT PRIMARY KEY (CODIGO_PAT)
);

/* Asset movements: TIPO_MOV 'A' incorporation, 'R' revaluation,
   'B' write-off. */
CREATE TABLE PT_MOVBEM (
  CODIGO_PAT_MOV  INTEGER NOT NULL,
  DATA_MOV        DATE,
  TIPO_MOV        CHAR(1),
  VALOR_MOV       DOUBLE PRECISION DEFAULT 0,
  HISTORICO_MOV   VARCHAR(255),
  CONSTRAINT FK_PT_MOVBEM_PT_CADPAT FOREIGN KEY (CODIGO_PAT_MOV) REFERENCES PT_CADPAT (CODIGO_PAT)
);

/* ---------------------------------------------------------------------
   Tables kept by the export module
   --------------------------------------------------------------------- */

/* Managers: TIPO '1' expense orderer, '2' asset manager, '3' procurement
   manager. TIPO is text and may hold anything: compare it as text. */
CREATE TABLE KAVRA_GEST (
  CODIGO     INTEGER NOT NULL,
  EMPRESA    INTEGER,
  CPF        VARCHAR(18),
  INGRESSO   VARCHAR(1),
  VINCULO    VARCHAR(1),
  NOMEACAO   VARCHAR(10),
  DT_INICIO  DATE,
  DT_FIM     DATE,
  NOME       VARCHAR(40),
  CARGO      VARCHAR(2),
  TIPO       VARCHAR(1),
  CONSTRAINT PK_KAVRA_GEST PRIMARY KEY (CODIGO),
  CONSTRAINT FK_KAVRA_GEST_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);

/* People responsible for the monthly delivery: a single row, CODIGO 1. */
CREATE TABLE KAVRA_RESP (
  CODIGO        INTEGER NOT NULL,
  GESTOR_CPF    VARCHAR(18),
  GESTOR_NOME   VARCHAR(40),
  GESTOR_CARGO  VARCHAR(2),
  CONT_CPF      VARCHAR(18),
  CONT_CRC      VARCHAR(18),
  CONT_NOME     VARCHAR(40),
  EMP_CNPJ      VARCHAR(18),
  EMP_NOME      VARCHAR(60),
  INF_CPF       VARCHAR(18),
  INF_NOME      VARCHAR(40),
  INF_CNPJ      VARCHAR(18),
  INF_EMPRESA   VARCHAR(60),
  CONSTRAINT PK_KAVRA_RESP PRIMARY KEY (CODIGO)
);

/* Economic categories that are payroll, with their payroll type
   (AN, AC, AD, IN, IC, ID, PN, PC, PD). */
CREATE TABLE KAVRA_FOLHA (
  CATEC  VARCHAR(12) NOT NULL,
  TIPO   VARCHAR(2) NOT NULL,
  CONSTRAINT PK_KAVRA_FOLHA PRIMARY KEY (CATEC, TIPO)
);

/* Works register. ORGAO_OBR may name an organ that does not exist (the
   work is then simply not listed), so it has no foreign key. */
CREATE TABLE KAVRA_OBRA (
  CODIGO_OBR               INTEGER NOT NULL,
  DATA_INI_OBR             DATE,
  TIPO_OBR                 VARCHAR(1) DEFAULT 'O',
  NUMERO_OBR               INTEGER,
  UNI_ORCAMENTARIA_OBR     INTEGER,
  DESCRICAO_OBR            BLOB SUB_TYPE TEXT,
  TIPO_EXEC_OBR            VARCHAR(1),
  DATA_TERMINO_OBR         DATE,
  VALOR_OBR                DOUBLE PRECISION,
  REGISTRO_OBR             VARCHAR(25),
  REG_ENGENHEIRO_OBR       VARCHAR(15),
  NOME_ENGENHEIRO_OBR      VARCHAR(40),
  CPF_ENGENHEIRO_OBR       VARCHAR(11),
  DATA_INI_ENGENHEIRO_OBR  DATE,
  CNPJ_EMP_ENGENHEIRO_OBR  VARCHAR(25),
  NOME_EMP_ENGENHEIRO_OBR  VARCHAR(60),
  REG_EMP_OBR              VARCHAR(25),
  FONE_EMP_OBR             VARCHAR(11),
  ENDERECO_EMP_OBR         VARCHAR(225),
  CEP_EMP_OBR              VARCHAR(8),
  CIDADE_EMP_OBR           VARCHAR(30),
  UF_EMP_OBR               VARCHAR(2),
  ORGAO_OBR                VARCHAR(2),
  DATA_PRESTACAO_OBR       DATE,
  CONSTRAINT PK_KAVRA_OBRA PRIMARY KEY (CODIGO_OBR)
);

/* Per-diem grants, one per liquidation parcel that pays them. */
CREATE TABLE KAVRA_DIARIA (
  PKEMP        INTEGER NOT NULL,
  NUMSUB       INTEGER NOT NULL,
  CPF          VARCHAR(14),
  PORTARIA     VARCHAR(20),
  DT_PORTARIA  DATE,
  MOTIVO       VARCHAR(255),
  CIDADE       VARCHAR(40),
  UF           VARCHAR(2),
  DT_SAIDA     DATE,
  DT_CHEGADA   DATE,
  QTD          DOUBLE PRECISION,
  VLR_UNI      DOUBLE PRECISION,
  VLR_TOTAL    DOUBLE PRECISION,
  CONSTRAINT PK_KAVRA_DIARIA PRIMARY KEY (PKEMP, NUMSUB),
  CONSTRAINT FK_KAVRA_DIARIA_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
