<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>frmBusy</name>
    <message>
        <source>Please wait....</source>
        <translation>Bitte warten ...</translation>
    </message>
    <message>
        <source>&lt;b&gt;Currently shredding the following....&lt;/b&gt;</source>
        <translation>&lt;b&gt;Wird gerade geschreddert ...&lt;/b&gt;</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOPP</translation>
    </message>
</context>
<context>
    <name>frmErrorList</name>
    <message>
        <source>Some Errors Were Encountered</source>
        <translation>Es sind Fehler aufgetreten</translation>
    </message>
    <message>
        <source>Save report…</source>
        <translation>Speichern…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>frmFileList</name>
    <message>
        <source>File List to Shred</source>
        <translation>Liste der zu schreddernden Dateien</translation>
    </message>
    <message>
        <source>Listed below are the file(s) you wish to shred. If you do not wish to shred a file in the list simply &lt;b&gt;uncheck&lt;/b&gt; it. &lt;u&gt;Only&lt;/u&gt; the items checked will be shredded. If you wish to add files then click the &lt;b&gt;Add Files&lt;/b&gt; button.</source>
        <translation>Unten stehen die Dateien, die Sie schreddern möchten. Soll eine davon bleiben, nehmen Sie ihr &lt;b&gt;Häkchen&lt;/b&gt; weg: &lt;u&gt;Nur&lt;/u&gt; angehakte Einträge werden geschreddert. Weitere Dateien fügen Sie mit &lt;b&gt;Hinzufügen&lt;/b&gt; hinzu.</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>frmFileSelect</name>
    <message>
        <source>Select a Folder or a File</source>
        <translation>Ordner oder Datei auswählen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>frmFreeSpace</name>
    <message>
        <source>Wipe Free Space</source>
        <translation>Freien Speicherplatz überschreiben</translation>
    </message>
    <message>
        <source>&lt;b&gt;Wipe the free space of a drive&lt;/b&gt;</source>
        <translation>&lt;b&gt;Den freien Speicherplatz eines Laufwerks überschreiben&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Files deleted without shredding leave their old data in the free space of the drive. This fills the free space of the drive that holds the folder below with random data, flushes it to the storage and &lt;u&gt;removes it again&lt;/u&gt;.</source>
        <translation>Ohne Schreddern gelöschte Dateien lassen ihre Daten im freien Speicherplatz zurück. Dies füllt ihn auf dem Laufwerk des Ordners unten mit Zufallsdaten, schreibt sie auf den Datenträger und &lt;u&gt;entfernt sie wieder&lt;/u&gt;.</translation>
    </message>
    <message>
        <source>CHOOSE...</source>
        <translation>WÄHLEN...</translation>
    </message>
    <message>
        <source>START</source>
        <translation>START</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>SCHLIESSEN</translation>
    </message>
</context>
<context>
    <name>frmHelp</name>
    <message>
        <source>How To Shred|How To Add/Remove Files|About</source>
        <translation>So wird geschreddert|Dateien hinzufügen/entfernen|Über</translation>
    </message>
    <message>
        <source>To shred a file or a folder and its contents, simply right-click it and select &lt;b&gt;Shred File&lt;/b&gt; or &lt;b&gt;Shred Folder And Contents&lt;/b&gt;. &lt;b&gt;EXAMPLE:&lt;/b&gt;</source>
        <translation>Um eine Datei oder einen Ordner samt Inhalt zu schreddern, klicken Sie ihn einfach mit der rechten Maustaste an und wählen &lt;b&gt;Shred File&lt;/b&gt; oder &lt;b&gt;Shred Folder And Contents&lt;/b&gt;. &lt;b&gt;BEISPIEL:&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Please note:&lt;/b&gt; &lt;i&gt; a short-cut (a link) is never followed: the short-cut itself is removed and the file it points to is left alone.   &lt;/i&gt;</source>
        <translation>&lt;b&gt;Bitte beachten:&lt;/b&gt; &lt;i&gt; Einer Verknüpfung (einem Link) wird nie gefolgt: Die Verknüpfung selbst wird entfernt, die Datei, auf die sie zeigt, bleibt unberührt.   &lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;u&gt;Or&lt;/u&gt; you may select one or more files/directories and drag 'n drop them over top of the &lt;b&gt;Tessivane&lt;/i&gt; icon. &lt;b&gt;EXAMPLE:&lt;/b&gt;</source>
        <translation>&lt;u&gt;Oder&lt;/u&gt; Sie wählen eine oder mehrere Dateien oder Ordner aus und ziehen sie auf das Symbol von &lt;b&gt;Tessivane&lt;/b&gt;. &lt;b&gt;BEISPIEL:&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;INSTRUCTIONS:&lt;/b&gt;  Below you will find &lt;b&gt;screenshots&lt;/b&gt; showing the various windows that &lt;b&gt;Tessivane&lt;/b&gt; offers you. Each screenshot is followed by instructions.</source>
        <translation>&lt;b&gt;ANLEITUNG:&lt;/b&gt;  Unten finden Sie &lt;b&gt;Bildschirmfotos&lt;/b&gt; der verschiedenen Fenster, die &lt;b&gt;Tessivane&lt;/b&gt; Ihnen bietet. Auf jedes Bildschirmfoto folgt eine Anleitung.</translation>
    </message>
    <message>
        <source>To Add or View the files that are going to be shredded click the &lt;b&gt;Add\View Files&lt;/b&gt; or &lt;b&gt;Add\View Files&lt;/b&gt;.</source>
        <translation>Um Dateien hinzuzufügen oder die Dateien anzusehen, die geschreddert werden, klicken Sie auf &lt;b&gt;Hinzufügen\Ansehen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>This new window will show you all the files and folders that will be shredded. Only files that have a check in the checkbox beside the item will be shredded. If you decide not to shred certain files simply uncheck them.&lt;CR&gt;&lt;CR&gt;To add files click the &lt;b&gt;Add Files&lt;/b&gt; button. This will bring up a window where you can select a folder or a file.&lt;CR&gt;&lt;CR&gt;When you are done adding or selecting\deselecting files for shredding click the &lt;b&gt;OK&lt;/b&gt; button.</source>
        <translation>Dieses neue Fenster zeigt Ihnen alle Dateien und Ordner, die geschreddert werden. Nur Dateien mit einem Häkchen im Kästchen neben dem Eintrag werden geschreddert. Wenn Sie bestimmte Dateien doch nicht schreddern möchten, nehmen Sie einfach ihr Häkchen weg.&lt;CR&gt;&lt;CR&gt;Um Dateien hinzuzufügen, klicken Sie auf &lt;b&gt;Hinzufügen&lt;/b&gt;. Dann öffnet sich ein Fenster, in dem Sie einen Ordner oder eine Datei auswählen können.&lt;CR&gt;&lt;CR&gt;Wenn Sie mit dem Hinzufügen und dem An- und Abhaken fertig sind, klicken Sie auf &lt;b&gt;OK&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>After you have select a folder or file click the &lt;b&gt;OK&lt;/b&gt; button, otherwise, click the &lt;b&gt;Cancel&lt;/b&gt; buttton.</source>
        <translation>Wenn Sie einen Ordner oder eine Datei ausgewählt haben, klicken Sie auf &lt;b&gt;OK&lt;/b&gt;, andernfalls auf &lt;b&gt;Abbrechen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>You can specify the number of times to shred the selected file(s) by adjusting the diamond shaped slider. Set this based on your need to ensure complete and permenent removal. Although the minimum is completely secure you may wish to take extra precautions.&lt;CR&gt;&lt;CR&gt;When you are confident that you wish to shred the selected files enter the words &lt;u&gt;Confirm Delete&lt;/u&gt; in the entry box and then click the &lt;b&gt;Delete&lt;/b&gt; button, otherwise, click the &lt;b&gt;Cancel&lt;/b&gt; if you have changed your mind or the files were selected by error.&lt;CR&gt;&lt;CR&gt;Clicking the &lt;b&gt;Help&lt;/b&gt; button will display this window.</source>
        <translation>Mit dem rautenförmigen Schieberegler legen Sie fest, wie oft die ausgewählten Dateien überschrieben werden. Richten Sie die Zahl danach, wie gründlich und endgültig die Daten verschwinden müssen. Schon das Minimum ist völlig sicher, doch Sie können zusätzlich Vorsicht walten lassen.&lt;CR&gt;&lt;CR&gt;Wenn Sie sicher sind, dass Sie die ausgewählten Dateien schreddern möchten, geben Sie die Wörter &lt;u&gt;Löschen bestätigen&lt;/u&gt; in das Eingabefeld ein und klicken dann auf &lt;b&gt;LÖSCHEN&lt;/b&gt;. Haben Sie es sich anders überlegt oder wurden die Dateien versehentlich ausgewählt, klicken Sie auf &lt;b&gt;ABBRECHEN&lt;/b&gt;.&lt;CR&gt;&lt;CR&gt;Ein Klick auf &lt;b&gt;HILFE&lt;/b&gt; zeigt dieses Fenster.</translation>
    </message>
    <message>
        <source>&lt;i&gt;Tessivane is free software under the GNU General Public License, version 3 or any later version: you may share and change it under its terms. It comes with NO WARRANTY. Nobody can bring a shredded file back; check the list before you confirm.&lt;/i&gt;</source>
        <translation>&lt;i&gt;Tessivane ist freie Software unter der GNU General Public License, Version 3 oder jeder späteren Version: Sie dürfen sie nach deren Bedingungen weitergeben und verändern. Sie kommt OHNE JEDE GEWÄHRLEISTUNG. Niemand kann eine geschredderte Datei zurückholen; prüfen Sie die Liste, bevor Sie bestätigen.&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Tessivane developers</source>
        <translation>Copyright © 2026 Die Tessivane-Entwickler</translation>
    </message>
    <message>
        <source>Click here to visit the web site.</source>
        <translation>Hier klicken, um die Website zu besuchen.</translation>
    </message>
    <message>
        <source>Visit the Tessivane web site</source>
        <translation>Website von Tessivane besuchen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>This sets how many times you wish to shred the file(s). The more you shred the file(s) the longer the process will take but the more &lt;u&gt;secure&lt;/u&gt; the deletion will be.</source>
        <translation>Hier legen Sie fest, wie oft die Dateien überschrieben werden. Je öfter, desto länger dauert es, aber desto &lt;u&gt;sicherer&lt;/u&gt; ist das Löschen.</translation>
    </message>
    <message>
        <source>You will shred files &lt;b&gt;8&lt;/b&gt; times.</source>
        <translation>&lt;b&gt;8&lt;/b&gt; Durchgänge pro Datei.</translation>
    </message>
    <message>
        <source>Add\View Files</source>
        <translation>Hinzufügen\Ansehen</translation>
    </message>
    <message>
        <source>In order to shred the file(s) please type in the words &lt;b&gt;Confirm Delete&lt;/b&gt; in the same case (with capitals.) Otherwise, click Cancel if you do not wish to delete the files.</source>
        <translation>Zum Schreddern tippen Sie bitte die Wörter &lt;b&gt;Löschen bestätigen&lt;/b&gt; genau so ein (mit großem L). Sonst klicken Sie auf ABBRECHEN.</translation>
    </message>
    <message>
        <source>&lt;b&gt;WARNING:&lt;/b&gt; Please be aware that once these files are deleted you will &lt;u&gt;not&lt;/u&gt; be able to retreive them - &lt;i&gt;ever&lt;/i&gt;!</source>
        <translation>&lt;b&gt;WARNUNG:&lt;/b&gt; Bitte bedenken Sie: Sind diese Dateien einmal gelöscht, können Sie sie &lt;u&gt;nicht&lt;/u&gt; zurückholen – &lt;i&gt;niemals&lt;/i&gt;!</translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation>LÖSCHEN</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ABBRECHEN</translation>
    </message>
    <message>
        <source>HELP</source>
        <translation>HILFE</translation>
    </message>
    <message>
        <source>WIPE FREE SPACE...</source>
        <translation>FREIEN PLATZ ÜBERSCHREIBEN...</translation>
    </message>
</context>
</TS>
