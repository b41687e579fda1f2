<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CountedWords</name>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>1 folder</source>
        <translation>1 Ordner</translation>
    </message>
    <message>
        <source>%1 folders</source>
        <translation>%1 Ordner</translation>
    </message>
    <message>
        <source>1 item</source>
        <translation>1 Eintrag</translation>
    </message>
    <message>
        <source>%1 items</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
</context>
<context>
    <name>FileSystemModes</name>
    <message>
        <source>Home</source>
        <translation>Persönlicher Ordner</translation>
    </message>
    <message>
        <source>Floppy</source>
        <translation>Diskette</translation>
    </message>
    <message>
        <source>CD Drive</source>
        <translation>CD-Laufwerk</translation>
    </message>
    <message>
        <source>Local Disc</source>
        <translation>Lokaler Datenträger</translation>
    </message>
</context>
<context>
    <name>McListBox</name>
    <message>
        <source>reading…</source>
        <translation>wird gelesen…</translation>
    </message>
    <message>
        <source>not answering</source>
        <translation>antwortet nicht</translation>
    </message>
</context>
<context>
    <name>ReportPlaceDialog</name>
    <message>
        <source>Save Report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>JSON documents (*.json)</source>
        <translation>JSON-Dokumente (*.json)</translation>
    </message>
</context>
<context>
    <name>tessivane::windows::frmBusy</name>
    <message>
        <source>File %1 of %2</source>
        <translation>Datei %1 von %2</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>Are you sure you wish to cancel shredding the file(s)?</source>
        <translation>Möchten Sie das Schreddern der Dateien wirklich abbrechen?</translation>
    </message>
</context>
<context>
    <name>tessivane::windows::frmErrorList</name>
    <message>
        <source>Some items could not be shredded and are &lt;b&gt;still there&lt;/b&gt;. Each line below names one of them and the reason.</source>
        <translation>Einige Einträge konnten nicht geschreddert werden und sind &lt;b&gt;noch vorhanden&lt;/b&gt;. Jede Zeile unten nennt einen davon und den Grund.</translation>
    </message>
    <message>
        <source>Lines that begin with &lt;b&gt;Warning&lt;/b&gt; name files that were shredded and are gone, but whose old data may still be on the storage.</source>
        <translation>Zeilen, die mit &lt;b&gt;Warnung&lt;/b&gt; beginnen, nennen Dateien, die geschreddert wurden und fort sind, deren alte Daten aber noch auf dem Datenträger liegen können.</translation>
    </message>
    <message>
        <source>The report cannot be saved to '%1': %2.</source>
        <translation>Der Bericht kann nicht unter '%1' gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>(%1 attempts)</source>
        <translation>(%1 Versuche)</translation>
    </message>
</context>
<context>
    <name>tessivane::windows::frmFileList</name>
    <message>
        <source>This was not added to the list and will not be shredded:
</source>
        <translation>Dies wurde nicht in die Liste aufgenommen und wird nicht geschreddert:
</translation>
    </message>
</context>
<context>
    <name>tessivane::windows::frmFreeSpace</name>
    <message>
        <source>Wipe Free Space</source>
        <translation>Freien Speicherplatz überschreiben</translation>
    </message>
    <message>
        <source>Fill the free space of %1 (%2, %3) with random data, flush it to the storage and remove it again?

While it runs, programs that write to this drive may find it full.</source>
        <translation>Den freien Speicherplatz von %1 (%2, %3) mit Zufallsdaten füllen, auf den Datenträger schreiben und wieder entfernen?

Solange das läuft, finden Programme, die auf dieses Laufwerk schreiben, es womöglich voll vor.</translation>
    </message>
    <message>
        <source>Type or choose a folder on the drive whose free space is to be wiped, then press START.</source>
        <translation>Geben Sie einen Ordner auf dem Laufwerk ein, dessen freier Speicherplatz überschrieben werden soll, oder wählen Sie ihn aus; drücken Sie dann START.</translation>
    </message>
    <message>
        <source>Are you sure you wish to stop wiping the free space? The fill is removed either way.</source>
        <translation>Möchten Sie das Überschreiben des freien Speicherplatzes wirklich anhalten? Die Füllung wird in jedem Fall wieder entfernt.</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOPP</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>SCHLIESSEN</translation>
    </message>
    <message>
        <source>The free space cannot be wiped there:</source>
        <translation>Dort kann der freie Speicherplatz nicht überschrieben werden:</translation>
    </message>
    <message>
        <source>Note: %1 is not a mount point: the free space filled is that of the file system mounted at %2.</source>
        <translation>Hinweis: %1 ist kein Einhängepunkt: Gefüllt wird der freie Speicherplatz des Dateisystems, das unter %2 eingehängt ist.</translation>
    </message>
    <message>
        <source>Note: %1.</source>
        <translation>Hinweis: %1.</translation>
    </message>
    <message>
        <source>Wiping the free space of %1...</source>
        <translation>Der freie Speicherplatz von %1 wird überschrieben ...</translation>
    </message>
    <message>
        <source>The fill was removed; the free space is back.</source>
        <translation>Die Füllung wurde entfernt; der freie Speicherplatz ist wieder frei.</translation>
    </message>
    <message>
        <source>The fill could not be removed (%1); it is removed at the next start.</source>
        <translation>Die Füllung konnte nicht entfernt werden (%1); sie wird beim nächsten Start entfernt.</translation>
    </message>
    <message>
        <source>Stopped after %1. </source>
        <translation>Nach %1 angehalten. </translation>
    </message>
    <message>
        <source>The wipe failed: %1. </source>
        <translation>Das Überschreiben ist fehlgeschlagen: %1. </translation>
    </message>
    <message>
        <source>Filled %1 of free space with random data, flushed it and removed it again.</source>
        <translation>%1 freier Speicherplatz wurde mit Zufallsdaten gefüllt, auf den Datenträger geschrieben und wieder entfernt.</translation>
    </message>
    <message>
        <source>%1 of free space could not be reached: the file system keeps it in reserve, and old data there may remain.</source>
        <translation>%1 freier Speicherplatz war nicht erreichbar: Das Dateisystem hält ihn in Reserve, und alte Daten können dort verbleiben.</translation>
    </message>
    <message>
        <source>Every free block the file system counted was reached.</source>
        <translation>Jeder freie Block, den das Dateisystem zählte, wurde erreicht.</translation>
    </message>
    <message>
        <source>The free space could not be wiped: %1.</source>
        <translation>Der freie Speicherplatz konnte nicht überschrieben werden: %1.</translation>
    </message>
</context>
<context>
    <name>tessivane::windows::frmHelp</name>
    <message>
        <source>Click here to visit the web site.</source>
        <translation>Hier klicken, um die Website zu besuchen.</translation>
    </message>
    <message>
        <source>No web site was configured when this copy was built.</source>
        <translation>Beim Bauen dieser Ausgabe wurde keine Website angegeben.</translation>
    </message>
    <message>
        <source>No web browser could be started to open %1.
Open the address in a browser of your choice.</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um %1 zu öffnen.
Öffnen Sie die Adresse in einem Browser Ihrer Wahl.</translation>
    </message>
    <message>
        <source>Tessivane Version %1.%2.%3</source>
        <translation>Tessivane Version %1.%2.%3</translation>
    </message>
</context>
<context>
    <name>tessivane::windows::frmMain</name>
    <message>
        <source>It appears to be your first time running this application.
Would you like to view the help?</source>
        <translation>Sie scheinen dieses Programm zum ersten Mal zu starten.
Möchten Sie die Hilfe ansehen?</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <source>Number of passes</source>
        <translation>Anzahl der Durchgänge</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>There are no files to delete. In order to add files click the 'Add\View Files' button.</source>
        <translation>Es gibt keine Dateien zu löschen. Um Dateien hinzuzufügen, klicken Sie auf 'Hinzufügen\Ansehen'.</translation>
    </message>
    <message>
        <source>Please enter the words '%1' in order to shred these files. Otherwise, click 'Cancel' to not delete these files.</source>
        <translation>Bitte geben Sie die Wörter '%1' ein, um diese Dateien zu schreddern. Andernfalls klicken Sie auf 'ABBRECHEN', um diese Dateien nicht zu löschen.</translation>
    </message>
    <message>
        <source>These were not added to the list and will not be shredded:
</source>
        <translation>Folgendes wurde nicht in die Liste aufgenommen und wird nicht geschreddert:
</translation>
    </message>
    <message>
        <source>Add\View Files</source>
        <translation>Hinzufügen\Ansehen</translation>
    </message>
    <message>
        <source>View the %1 File(s)</source>
        <translation>%1 Datei(en) ansehen</translation>
    </message>
    <message>
        <source>You will shred files &lt;b&gt;%1&lt;/b&gt; times.</source>
        <translation>&lt;b&gt;%1&lt;/b&gt; Durchgänge pro Datei.</translation>
    </message>
    <message>
        <source>You entered '%1'.</source>
        <translation>Sie haben '%1' eingegeben.</translation>
    </message>
    <message>
        <source>Shred anyway?</source>
        <translation>Trotzdem schreddern?</translation>
    </message>
    <message>
        <source>Nothing was shredded</source>
        <translation>Nichts wurde geschreddert</translation>
    </message>
    <message>
        <source>%1 shredded</source>
        <translation>%1 geschreddert</translation>
    </message>
    <message>
        <source>Shredding was stopped.</source>
        <translation>Das Schreddern wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Nothing was shredded before the stop.</source>
        <translation>Vor dem Abbruch wurde nichts geschreddert.</translation>
    </message>
    <message>
        <source>Shredded before the stop: %1.</source>
        <translation>Vor dem Abbruch geschreddert: %1.</translation>
    </message>
    <message>
        <source>No file was left partly overwritten.</source>
        <translation>Keine Datei blieb teilweise überschrieben zurück.</translation>
    </message>
    <message>
        <source>Left partly overwritten and not deleted:</source>
        <translation>Teilweise überschrieben und nicht gelöscht:</translation>
    </message>
    <message>
        <source>Not touched, left as they were: %1.</source>
        <translation>Unberührt geblieben: %1.</translation>
    </message>
    <message>
        <source>Could not be shredded: %1, listed next.</source>
        <translation>Nicht geschreddert werden konnten: %1 (siehe die folgende Liste).</translation>
    </message>
    <message>
        <source>The erasure report cannot be written to '%1': %2; nothing was changed.</source>
        <translation>Der Löschbericht kann nicht nach '%1' geschrieben werden: %2; es wurde nichts verändert.</translation>
    </message>
    <message>
        <source>The erasure report cannot be written to '%1': %2.</source>
        <translation>Der Löschbericht kann nicht nach '%1' geschrieben werden: %2.</translation>
    </message>
</context>
</TS>
