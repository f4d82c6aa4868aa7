/* Expense documents II: transfers booked late on the month's last day, and
   an annulment of an extra-budget commitment refunded to the cash.
   Reuses the entities, fichas, suppliers and accounts of 01 to 05. */

/* Transfers are stamped with the time they were booked: both belong to
   the month of their day. */
INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, DTLAN, CONTAORIGEM, CONTADESTINO, CHEQUE, VALOR, HISTO) VALUES (5, '31.01.2011 16:45:00', 1, 8, NULL, 12000, 'REPASSE AO FUNDO MUNICIPAL DE SAÚDE - COMPLEMENTO DE JANEIRO');
INSERT INTO TRANSFERENCIA (NTRANSF, DTLAN, CONTAORIGEM, CONTADESTINO, CHEQN, VALOR, NOME) VALUES (7, '31.03.2011 14:30:00', 2, 1, '850170', 7500.25, 'DEVOLUÇÃO À CONTA MOVIMENTO DE VALOR DEPOSITADO NO FUNDEB');

/* The ISS passed on in March (commitment 27, ficha 92 with the dotted
   court code) was 40.00 too much: the supplier returned it in the cash,
   by a cheque. The extra-budget expense and its reversal name the same
   allocation. */
INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, CATEC, TPEM, PRODU, VADEM, PKEMPA)
VALUES (142, 32, '30.03.2011', 92, 1, NULL, 'OR', 'ESTORNO PARCIAL DO REPASSE DO ISS RETIDO - VALOR A MAIOR', -40, 139);
INSERT INTO ORDPAG (ORDPG, DTPAG, COMP) VALUES (325, '30.03.2011', 'S');
INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, VALOR) VALUES (1032, 325, 142, 1, '30.03.2011', 5, '850160', -40);

COMMIT;
