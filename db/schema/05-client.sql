/* The host keeps exactly one client record; the lock and the year live in it. */
INSERT INTO CADCLI (BLOQBANCO) VALUES ('N');
COMMIT;
